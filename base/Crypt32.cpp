#include "base/Crypt32.h"

#include "base/Error.h"

namespace {

template <class F>
void Resolve(const Crypt32& dll, F& function, const char* name) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(dll.module.get(), name)));
    if (!function) base::ThrowLastError(L"Не удалось загрузить системную библиотеку crypt32.dll");
}

} // namespace

const Crypt32& Crypt() {
    static const Crypt32 loaded = [] {
        // From the system folder only, never from beside the program or the current folder.
        wchar_t system[MAX_PATH];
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

std::wstring Base64(const BYTE* data, DWORD size, const std::wstring& what) {
    DWORD chars = 0;
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    if (!Crypt().toText(data, size, flags, nullptr, &chars)) base::ThrowLastError(what);
    std::wstring text(chars, L'\0');
    if (!Crypt().toText(data, size, flags, text.data(), &chars)) base::ThrowLastError(what);
    text.resize(chars);
    // Not every system leaves the line ends out when asked.
    std::erase_if(text, [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\0'; });
    return text;
}

std::vector<BYTE> FromBase64(std::wstring_view text, const std::wstring& what) {
    DWORD size = 0;
    const DWORD length = static_cast<DWORD>(text.size());
    if (!Crypt().fromText(text.data(), length, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
        base::ThrowLastError(what);
    std::vector<BYTE> bytes(size);
    if (!Crypt().fromText(text.data(), length, CRYPT_STRING_BASE64, bytes.data(), &size, nullptr, nullptr))
        base::ThrowLastError(what);
    bytes.resize(size);
    return bytes;
}
