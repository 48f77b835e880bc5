#include "base/Sha256.h"

#include <bcrypt.h>

#include <vector>

#include "base/Error.h"
#include "base/Handle.h"

namespace {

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
using UniqueAlgorithm = base::Unique<AlgorithmTraits>;
using UniqueHash = base::Unique<HashTraits>;

void Check(NTSTATUS status, const std::wstring& what) {
    // CNG answers with NTSTATUS; the system code of a failed status is the nearest text it has.
    if (status < 0) throw base::SystemError(ERROR_INVALID_FUNCTION, what);
}

std::wstring HexOf(const UCHAR (&digest)[32]) {
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    std::wstring text;
    for (UCHAR b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

} // namespace

void Sha256::AlgorithmTraits::Close(Type h) noexcept { ::BCryptCloseAlgorithmProvider(h, 0); }
void Sha256::HashTraits::Close(Type h) noexcept { ::BCryptDestroyHash(h); }

Sha256::Sha256(std::wstring what) : what_(std::move(what)) {
    Check(::BCryptOpenAlgorithmProvider(algorithm_.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0), what_);
    Check(::BCryptCreateHash(algorithm_.get(), hash_.put(), nullptr, 0, nullptr, 0, 0), what_);
}

void Sha256::Add(const void* bytes, DWORD size) {
    if (size) Check(::BCryptHashData(hash_.get(), static_cast<PUCHAR>(const_cast<void*>(bytes)), size, 0), what_);
}

std::wstring Sha256::Finish() {
    UCHAR digest[32];
    Check(::BCryptFinishHash(hash_.get(), digest, sizeof digest, 0), what_);
    Check(::BCryptCreateHash(algorithm_.get(), hash_.put(), nullptr, 0, nullptr, 0, 0), what_);
    return HexOf(digest);
}

std::wstring Sha256Of(HANDLE file, const std::wstring& what) {
    UniqueAlgorithm algorithm;
    Check(::BCryptOpenAlgorithmProvider(algorithm.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0), what);
    UniqueHash hash;
    Check(::BCryptCreateHash(algorithm.get(), hash.put(), nullptr, 0, nullptr, 0, 0), what);
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) base::ThrowLastError(what);
    std::vector<UCHAR> piece(1 << 20);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr))
            base::ThrowLastError(what);
        if (read == 0) break;
        Check(::BCryptHashData(hash.get(), piece.data(), read, 0), what);
    }
    UCHAR digest[32];
    Check(::BCryptFinishHash(hash.get(), digest, sizeof digest, 0), what);
    return HexOf(digest);
}
