/*
 * Encrypts bytes with DPAPI and returns them as base64 on a single line. A password goes in as
 * UTF-16 without entropy, a sealed text as UTF-8 with its purpose as entropy, so unsealing needs
 * the same purpose.
 */
#include "ProtectedPassword.h"

#include <windows.h>
#include <wincrypt.h>

#include "DriverError.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

// The test side's own DPAPI call, independent of the program's: base64 of the protected bytes.
std::string Protected(const void* data, size_t size, DATA_BLOB* entropy) {
    DATA_BLOB in{static_cast<DWORD>(size), static_cast<BYTE*>(const_cast<void*>(data))};
    DATA_BLOB out{};
    if (!::CryptProtectData(&in, L"test", entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw e2e::DriverError("CryptProtectData failed");
    // DPAPI allocates the output with LocalAlloc; the owner frees it on every way out.
    base::UniqueLocal<BYTE> owned(out.pbData);
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD chars = 0;
    ::CryptBinaryToStringA(out.pbData, out.cbData, flags, nullptr, &chars);
    // The first call returned a count that includes the terminating null, which the erase below
    // removes.
    std::string text(chars, '\0');
    ::CryptBinaryToStringA(out.pbData, out.cbData, flags, text.data(), &chars);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return text;
}

} // namespace

std::string ProtectedPassword(const std::wstring& password) {
    // The size is in bytes without the terminator: two characters give 4.
    return "dpapi:" + Protected(password.data(), password.size() * sizeof(wchar_t), nullptr);
}

std::string SealedText(const std::wstring& purpose, const std::wstring& text) {
    const std::string bytes = base::WideToUtf8(text);
    std::string entropyBytes = base::WideToUtf8(purpose);
    DATA_BLOB entropy{static_cast<DWORD>(entropyBytes.size()), reinterpret_cast<BYTE*>(entropyBytes.data())};
    return Protected(bytes.data(), bytes.size(), &entropy);
}
