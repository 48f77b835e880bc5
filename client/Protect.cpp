/*
 * Protects a password with the Windows data protection API and writes the result as prefixed
 * base64, and does the reverse. Both directions go through Crypt(), which loads the library and
 * finds its functions on first use and shares them from then on. A failure at any stage is raised
 * with a message about that stage.
 */
#include "Protect.h"

#include <windows.h>
#include <wincrypt.h>

#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Handle.h"

namespace {

// crypt32.dll is loaded only when a protected password is read or written: the window's start,
// which never needs it, does not pay for mapping it (tens of milliseconds under Wine).
struct Crypt32 {
    // The pointers below are valid only while this module stays loaded.
    base::UniqueModule module;
    // decltype takes just the signature from the header, so the program gets no link-time import
    // of the library.
    decltype(&::CryptProtectData) protect = nullptr;
    decltype(&::CryptUnprotectData) unprotect = nullptr;
    decltype(&::CryptBinaryToStringW) toText = nullptr;
    decltype(&::CryptStringToBinaryW) fromText = nullptr;
};

template <class F>
void Resolve(const Crypt32& dll, F& function, const char* name) {
    // F is deduced from the field being filled, so each pointer gets the signature declared for
    // it.
    function = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(dll.module.get(), name)));
    if (!function) base::ThrowLastError(L"Не удалось загрузить системную библиотеку crypt32.dll");
}

const Crypt32& Crypt() {
    // Initialised once, even with several threads calling. If loading raises, the static stays
    // uninitialised and the next call tries again.
    static const Crypt32 loaded = [] {
        // From the system folder only, never from beside the program or the current folder.
        wchar_t system[MAX_PATH];
        // A result of MAX_PATH or more is the size needed, not a length, and the buffer then holds
        // no path.
        const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) base::ThrowLastError(L"Не удалось загрузить системную библиотеку crypt32.dll");
        Crypt32 dll;
        dll.module.reset(::LoadLibraryW((std::wstring(system, n) + L"\\crypt32.dll").c_str()));
        if (!dll.module) base::ThrowLastError(L"Не удалось загрузить системную библиотеку crypt32.dll");
        Resolve(dll, dll.protect, "CryptProtectData");
        Resolve(dll, dll.unprotect, "CryptUnprotectData");
        Resolve(dll, dll.toText, "CryptBinaryToStringW");
        Resolve(dll, dll.fromText, "CryptStringToBinaryW");
        return dll;
    }();
    return loaded;
}

constexpr wchar_t kDescription[] = L"bdadmin81";
constexpr wchar_t kCannotWrite[] = L"Не удалось записать пароль";

std::wstring Base64(const BYTE* data, DWORD size) {
    DWORD chars = 0;
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    // The first call only asks for the size, terminator included; the second sets chars to the
    // length written, without it.
    if (!Crypt().toText(data, size, flags, nullptr, &chars)) base::ThrowLastError(kCannotWrite);
    std::wstring text(chars, L'\0');
    if (!Crypt().toText(data, size, flags, text.data(), &chars)) base::ThrowLastError(kCannotWrite);
    text.resize(chars);
    // Not every system leaves the line ends out when asked.
    std::erase_if(text, [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\0'; });
    return text;
}

std::vector<BYTE> FromBase64(std::wstring_view text) {
    DWORD size = 0;
    const DWORD length = static_cast<DWORD>(text.size());
    // Sizes the buffer first; text that is not valid base64 is refused here.
    if (!Crypt().fromText(text.data(), length, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
        base::ThrowLastError(L"Пароль записан с ошибкой");
    std::vector<BYTE> bytes(size);
    if (!Crypt().fromText(text.data(), length, CRYPT_STRING_BASE64, bytes.data(), &size, nullptr, nullptr))
        base::ThrowLastError(L"Пароль записан с ошибкой");
    bytes.resize(size);
    return bytes;
}

} // namespace

// Searching backwards from position 0 can match only at the very start, so the rest of the value
// is not scanned. Case matters.
bool IsProtected(std::wstring_view value) { return value.rfind(kProtectedPrefix, 0) == 0; }

std::wstring ProtectPassword(const std::wstring& password) {
    // The size is in bytes and leaves out the terminator: five UTF-16 units make 10 bytes.
    // UnprotectPassword divides by the same unit size.
    DATA_BLOB in{static_cast<DWORD>(password.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.data()))};
    DATA_BLOB out{};
    // No extra entropy is passed here or when unprotecting; the two calls must agree, or stored
    // passwords can no longer be read. With the UI forbidden, the call fails instead of prompting.
    if (!Crypt().protect(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        base::ThrowLastError(L"Не удалось защитить пароль");
    // The system allocated the output, so it is owned from here on and released even when Base64
    // raises.
    base::UniqueLocal<BYTE> owned(out.pbData);
    return kProtectedPrefix + Base64(out.pbData, out.cbData);
}

std::wstring UnprotectPassword(std::wstring_view value) {
    // The value must start with the prefix, so callers check IsProtected first: the characters are
    // dropped without a look.
    value.remove_prefix(std::wstring_view(kProtectedPrefix).size());
    std::vector<BYTE> bytes = FromBase64(value);
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
    DATA_BLOB out{};
    if (!Crypt().unprotect(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        base::ThrowLastError(L"Не удалось расшифровать пароль");
    // This buffer holds the password in plain text. It is copied, then wiped, and only then
    // released as owned goes out of scope.
    base::UniqueLocal<BYTE> owned(out.pbData);
    std::wstring password(reinterpret_cast<const wchar_t*>(out.pbData), out.cbData / sizeof(wchar_t));
    ::SecureZeroMemory(out.pbData, out.cbData);
    return password;
}
