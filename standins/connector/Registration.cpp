/*
 * Writes and deletes the registry entries through which COM finds the connector class, by CLSID or
 * by ProgID. Registration asks for the DLL's own path through the handle that DllMain stored, then
 * writes a table of values in order and returns at the first failure. Unregistration works through
 * the three top keys and goes on after a failure, so one stubborn key does not keep the others in
 * place.
 */
#include "Exports.h"
#include "Module.h"

#include <windows.h>
#include <objbase.h>
#include <string>

namespace connector {
namespace {

// HKLM and not HKCU: Wine's COM does not look at per-user classes.
constexpr wchar_t kClasses[] = L"Software\\Classes\\";

std::wstring ClsidText() {
    // A GUID in braces takes 38 characters and a terminating null, 39 of these 40 places.
    wchar_t text[40] = {};
    ::StringFromGUID2(kConnectorClsid, text, 40);
    return text;
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameW(ModuleInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A result equal to the buffer size means the path was cut, so the buffer doubles, from
        // 260 to 520 and so on, until the length fits below it.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

LSTATUS SetText(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    // The size is in bytes and includes the terminating null: 5 characters give (5 + 1) * 2 = 12.
    return ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, (kClasses + key).c_str(), name, REG_SZ, value.c_str(),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LSTATUS DeleteTree(const std::wstring& key) {
    LSTATUS status = ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClasses + key).c_str());
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) status = ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, (kClasses + key).c_str());
    // A key that is already gone counts as deleted, so unregistering twice still succeeds.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

} // namespace
} // namespace connector

STDAPI DllRegisterServer() {
    using namespace connector;
    std::wstring path = ModulePath();
    if (path.empty()) return HRESULT_FROM_WIN32(::GetLastError());
    std::wstring clsid = ClsidText();
    std::wstring classKey = L"CLSID\\" + clsid;
    // A null name sets the key's default value.
    const struct { std::wstring key; const wchar_t* name; std::wstring value; } values[] = {
        {classKey, nullptr, L"V81.COMConnector"},
        {classKey + L"\\InprocServer32", nullptr, path},
        {classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {classKey + L"\\ProgID", nullptr, kProgIdVersioned},
        {classKey + L"\\VersionIndependentProgID", nullptr, kProgId},
        {kProgId, nullptr, L"V81.COMConnector"},
        {std::wstring(kProgId) + L"\\CLSID", nullptr, clsid},
        {std::wstring(kProgId) + L"\\CurVer", nullptr, kProgIdVersioned},
        {kProgIdVersioned, nullptr, L"V81.COMConnector"},
        {std::wstring(kProgIdVersioned) + L"\\CLSID", nullptr, clsid},
    };
    for (const auto& v : values) {
        LSTATUS status = SetText(v.key, v.name, v.value);
        if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    }
    return S_OK;
}

STDAPI DllUnregisterServer() {
    using namespace connector;
    HRESULT result = S_OK;
    for (const std::wstring& key : {L"CLSID\\" + ClsidText(), std::wstring(kProgId), std::wstring(kProgIdVersioned)}) {
        LSTATUS status = DeleteTree(key);
        // When several keys fail, the last failure is the one returned.
        if (status != ERROR_SUCCESS) result = HRESULT_FROM_WIN32(status);
    }
    return result;
}
