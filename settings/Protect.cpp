/*
 * Turns a password into a line of text for the settings file and back. ProtectPassword encrypts
 * the UTF-16 bytes and writes the prefix and base64; UnprotectPassword undoes these steps in
 * reverse, after its caller has seen the prefix with IsProtected. Both forbid the system's
 * prompts, so an unattended run fails with an error and does not wait for an answer.
 */
#include "settings/Protect.h"

#include <windows.h>

#include <string>
#include <vector>

#include "base/Crypt32.h"
#include "base/Error.h"
#include "base/Handle.h"

namespace {

constexpr wchar_t kDescription[] = L"bdadmin81";
constexpr wchar_t kCannotWrite[] = L"Не удалось записать пароль";

} // namespace

// Looks at the beginning only; damaged base64 after the prefix comes to light in
// UnprotectPassword.
bool IsProtected(std::wstring_view value) { return value.rfind(kProtectedPrefix, 0) == 0; }

std::wstring ProtectPassword(const std::wstring& password) {
    DATA_BLOB in{static_cast<DWORD>(password.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.data()))};
    DATA_BLOB out{};
    if (!Crypt().protect(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        base::ThrowLastError(L"Не удалось защитить пароль");
    // The system allocates the output, and this owner frees it on every way out, an exception from
    // Base64 included.
    base::UniqueLocal<BYTE> owned(out.pbData);
    return kProtectedPrefix + Base64(out.pbData, out.cbData, kCannotWrite);
}

std::wstring UnprotectPassword(std::wstring_view value) {
    // The prefix must be there: it is cut by length alone, and a shorter value would be undefined
    // behaviour.
    value.remove_prefix(std::wstring_view(kProtectedPrefix).size());
    std::vector<BYTE> bytes = FromBase64(value, L"Пароль записан с ошибкой");
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
    DATA_BLOB out{};
    if (!Crypt().unprotect(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        base::ThrowLastError(L"Не удалось расшифровать пароль");
    base::UniqueLocal<BYTE> owned(out.pbData);
    // The size is in bytes, so 6 bytes make 3 characters. The copy must be taken before the buffer
    // is wiped.
    std::wstring password(reinterpret_cast<const wchar_t*>(out.pbData), out.cbData / sizeof(wchar_t));
    ::SecureZeroMemory(out.pbData, out.cbData);
    return password;
}
