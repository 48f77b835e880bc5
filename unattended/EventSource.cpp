#include "EventSource.h"

#include "Console.h"
#include "base/Error.h"
#include "base/Handle.h"

namespace {

using UniqueKey = base::Unique<base::NullTraits<HKEY, &::RegCloseKey>>;

std::wstring ExePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) throw base::SystemError(::GetLastError(), L"не удалось узнать путь программы");
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

LSTATUS SetValue(HKEY key, const wchar_t* name, DWORD type, const void* data, size_t bytes) {
    return ::RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes));
}

// Empty when registered; else the reason.
std::wstring Register(const std::wstring& exe) {
    UniqueKey key;
    LSTATUS status = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEventSourceKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE, nullptr, key.put(), nullptr);
    if (status != ERROR_SUCCESS) return base::SystemErrorText(static_cast<DWORD>(status));
    // The path may hold environment variables for the viewer to expand; ours is a plain full path.
    status = SetValue(key.get(), L"EventMessageFile", REG_EXPAND_SZ, exe.c_str(), (exe.size() + 1) * sizeof(wchar_t));
    if (status != ERROR_SUCCESS) return base::SystemErrorText(static_cast<DWORD>(status));
    const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
    status = SetValue(key.get(), L"TypesSupported", REG_DWORD, &types, sizeof(types));
    if (status != ERROR_SUCCESS) return base::SystemErrorText(static_cast<DWORD>(status));
    return {};
}

} // namespace

int RunRegisterEventLogCommand() {
    Console console;
    std::wstring exe, reason;
    try {
        exe = ExePath();
        reason = Register(exe);
    } catch (const base::Exception& e) {
        reason = e.Message();
    }
    if (reason.empty()) {
        console.Line(L"Источник событий bdadmin81 зарегистрирован в журнале Windows «Приложение»: тексты событий — в " +
                     exe);
        return 0;
    }
    console.Line(L"Не удалось зарегистрировать источник событий bdadmin81 (раздел реестра HKLM\\" +
                 std::wstring(kEventSourceKey) + L"): " + reason +
                 L". Запустите bdadmin81.exe /register-eventlog от имени администратора.");
    return 2;
}
