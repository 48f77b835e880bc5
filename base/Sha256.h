#pragma once
// SHA-256 of an open file through the system's CNG, read in pieces from its start.
#include <windows.h>

#include <array>
#include <string>

#include "base/Handle.h"

using Sha256Digest = std::array<BYTE, 32>;

// 64 lower-case hex digits. Raises base::SystemError with `what`.
std::wstring Sha256Of(HANDLE file, const std::wstring& what);

// The same over bytes given piece by piece, for a file hashed on the read that also copies it.
class Sha256 {
public:
    explicit Sha256(std::wstring what);
    void Add(const void* bytes, DWORD size);
    // 64 lower-case hex digits; the hash starts again empty.
    std::wstring Finish();
    // The same as bytes.
    Sha256Digest FinishDigest();

private:
    struct AlgorithmTraits {
        using Type = void*;
        static constexpr Type Invalid() noexcept { return nullptr; }
        static void Close(Type h) noexcept;
    };
    struct HashTraits {
        using Type = void*;
        static constexpr Type Invalid() noexcept { return nullptr; }
        static void Close(Type h) noexcept;
    };
    std::wstring what_;
    base::Unique<AlgorithmTraits> algorithm_;
    base::Unique<HashTraits> hash_;
};
