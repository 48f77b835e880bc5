#pragma once
// SHA-256 of bytes given piece by piece (CNG), for what is hashed as it is sent or arrives.
#include <windows.h>
#include <bcrypt.h>

#include <array>
#include <string>

#include "base/Handle.h"

namespace s3 {

using Digest = std::array<BYTE, 32>;

class Sha256Stream {
public:
    Sha256Stream(); // raises base::SystemError
    void Add(const void* data, size_t size);
    // The digest of everything added; the stream starts again empty.
    Digest Finish();

private:
    struct AlgorithmTraits {
        using Type = BCRYPT_ALG_HANDLE;
        static constexpr Type Invalid() noexcept { return nullptr; }
        static void Close(Type h) noexcept { ::BCryptCloseAlgorithmProvider(h, 0); }
    };
    struct HashTraits {
        using Type = BCRYPT_HASH_HANDLE;
        static constexpr Type Invalid() noexcept { return nullptr; }
        static void Close(Type h) noexcept { ::BCryptDestroyHash(h); }
    };
    base::Unique<AlgorithmTraits> algorithm_;
    base::Unique<HashTraits> hash_;
};

// 64 lower-case hex digits, as sha256sum writes them.
std::string HexOf(const Digest& digest);
// The digest of 64 hex digits (either case); false when the text is not one.
bool DigestOfHex(std::string_view hex, Digest& digest);
// Standard base64 with padding, as S3's checksum headers carry it.
std::string Base64Of(const Digest& digest);

} // namespace s3
