#include "ProtectedPassword.h"

#include <windows.h>
#include <wincrypt.h>

#include "DriverError.h"
#include "base/Handle.h"
#include "base/Text.h"

std::string ProtectedPassword(const std::wstring& password) {
    DATA_BLOB in{static_cast<DWORD>(password.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.data()))};
    DATA_BLOB out{};
    if (!::CryptProtectData(&in, L"test", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw e2e::DriverError("CryptProtectData failed");
    base::UniqueLocal<BYTE> owned(out.pbData);
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD chars = 0;
    ::CryptBinaryToStringA(out.pbData, out.cbData, flags, nullptr, &chars);
    std::string text(chars, '\0');
    ::CryptBinaryToStringA(out.pbData, out.cbData, flags, text.data(), &chars);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return "dpapi:" + text;
}

std::string SealedText(const std::wstring& purpose, const std::wstring& text) {
    std::string bytes = base::WideToUtf8(text), entropyBytes = base::WideToUtf8(purpose);
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    DATA_BLOB entropy{static_cast<DWORD>(entropyBytes.size()), reinterpret_cast<BYTE*>(entropyBytes.data())};
    DATA_BLOB out{};
    if (!::CryptProtectData(&in, L"test", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw e2e::DriverError("CryptProtectData failed");
    base::UniqueLocal<BYTE> owned(out.pbData);
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD chars = 0;
    ::CryptBinaryToStringA(out.pbData, out.cbData, flags, nullptr, &chars);
    std::string sealed(chars, '\0');
    ::CryptBinaryToStringA(out.pbData, out.cbData, flags, sealed.data(), &chars);
    std::erase_if(sealed, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return sealed;
}
