#include "base/Sha256.h"

#include <bcrypt.h>

#include <vector>

#include "base/Error.h"
#include "base/Handle.h"

namespace {

void Check(NTSTATUS status, const std::wstring& what) {
    // CNG answers with NTSTATUS; the system code of a failed status is the nearest text it has.
    if (status < 0) throw base::SystemError(ERROR_INVALID_FUNCTION, what);
}

std::wstring HexOf(const Sha256Digest& digest) {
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

Sha256Digest Sha256::FinishDigest() {
    Sha256Digest digest{};
    Check(::BCryptFinishHash(hash_.get(), digest.data(), static_cast<ULONG>(digest.size()), 0), what_);
    // A finished hash takes no more data (Windows 7 has no reusable ones).
    Check(::BCryptCreateHash(algorithm_.get(), hash_.put(), nullptr, 0, nullptr, 0, 0), what_);
    return digest;
}

std::wstring Sha256::Finish() { return HexOf(FinishDigest()); }

std::wstring Sha256Of(HANDLE file, const std::wstring& what) {
    Sha256 hash(what);
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) base::ThrowLastError(what);
    std::vector<UCHAR> piece(1 << 20);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr))
            base::ThrowLastError(what);
        if (read == 0) break;
        hash.Add(piece.data(), read);
    }
    return hash.Finish();
}
