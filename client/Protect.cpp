#include "Protect.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "ui/Error.h"
#include "ui/Handle.h"

namespace {

constexpr wchar_t kDescription[] = L"bdadmin81";
constexpr wchar_t kCannotWrite[] = L"Не удалось записать пароль";

std::wstring Base64(const BYTE* data, DWORD size) {
    DWORD chars = 0;
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    if (!::CryptBinaryToStringW(data, size, flags, nullptr, &chars)) ui::ThrowLastError(kCannotWrite);
    std::wstring text(chars, L'\0');
    if (!::CryptBinaryToStringW(data, size, flags, text.data(), &chars)) ui::ThrowLastError(kCannotWrite);
    text.resize(chars);
    // Not every system leaves the line ends out when asked.
    std::erase_if(text, [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\0'; });
    return text;
}

std::vector<BYTE> FromBase64(std::wstring_view text) {
    DWORD size = 0;
    const DWORD length = static_cast<DWORD>(text.size());
    if (!::CryptStringToBinaryW(text.data(), length, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
        ui::ThrowLastError(L"Пароль записан с ошибкой");
    std::vector<BYTE> bytes(size);
    if (!::CryptStringToBinaryW(text.data(), length, CRYPT_STRING_BASE64, bytes.data(), &size, nullptr, nullptr))
        ui::ThrowLastError(L"Пароль записан с ошибкой");
    bytes.resize(size);
    return bytes;
}

} // namespace

bool IsProtected(std::wstring_view value) { return value.rfind(kProtectedPrefix, 0) == 0; }

std::wstring ProtectPassword(const std::wstring& password) {
    DATA_BLOB in{static_cast<DWORD>(password.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.data()))};
    DATA_BLOB out{};
    if (!::CryptProtectData(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        ui::ThrowLastError(L"Не удалось защитить пароль");
    ui::UniqueLocal<BYTE> owned(out.pbData);
    return kProtectedPrefix + Base64(out.pbData, out.cbData);
}

std::wstring UnprotectPassword(std::wstring_view value) {
    value.remove_prefix(std::wstring_view(kProtectedPrefix).size());
    std::vector<BYTE> bytes = FromBase64(value);
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
    DATA_BLOB out{};
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        ui::ThrowLastError(L"Не удалось расшифровать пароль");
    ui::UniqueLocal<BYTE> owned(out.pbData);
    std::wstring password(reinterpret_cast<const wchar_t*>(out.pbData), out.cbData / sizeof(wchar_t));
    ::SecureZeroMemory(out.pbData, out.cbData);
    return password;
}
