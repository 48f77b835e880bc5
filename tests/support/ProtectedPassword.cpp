/*
 * Encrypts the password's UTF-16 bytes, without a closing null, through DPAPI and returns them as
 * one line of base64 behind the prefix.
 */
#include "ProtectedPassword.h"

#include <windows.h>
#include <wincrypt.h>

#include "DriverError.h"
#include "base/Handle.h"

std::string ProtectedPassword(const std::wstring& password) {
    DATA_BLOB in{static_cast<DWORD>(password.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.data()))};
    DATA_BLOB out{};
    if (!::CryptProtectData(&in, L"test", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw e2e::DriverError("CryptProtectData failed");
    // DPAPI allocates the output with LocalAlloc and leaves it to the caller to free.
    base::UniqueLocal<BYTE> owned(out.pbData);
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    // The first call only asks for the size, which counts the closing null; that null is erased
    // below.
    DWORD chars = 0;
    ::CryptBinaryToStringA(out.pbData, out.cbData, flags, nullptr, &chars);
    std::string text(chars, '\0');
    ::CryptBinaryToStringA(out.pbData, out.cbData, flags, text.data(), &chars);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return "dpapi:" + text;
}
