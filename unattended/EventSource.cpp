/*
 * Registers this executable in the registry as the holder of the event texts, and prints the
 * result to the console. Register reports a registry refusal as a value, while a failure to find
 * the program's path is thrown and reaches the console through Guarded. Both ways end in
 * RegisterRefusalLine and the Refused code.
 */
#include "EventSource.h"

#include <optional>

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
        // A result equal to the buffer's size means the path was cut short; the buffer then
        // doubles, 260 to 520 to 1040, until the path fits with its terminator.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The size is in bytes, and for a string must include the terminator: a path of 20 characters
// takes 42.
LSTATUS SetValue(HKEY key, const wchar_t* name, DWORD type, const void* data, size_t bytes) {
    return ::RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes));
}

// The status is kept beside its text because RegisterRefusalLine chooses its advice by it.
struct Refusal {
    LSTATUS status = ERROR_SUCCESS;
    std::wstring reason;
};

// Nothing when registered; else the registry's status and the system's text for it.
std::optional<Refusal> Register(const std::wstring& exe) {
    // Registry functions return their error directly, so the status is passed on rather than read
    // from GetLastError.
    const auto refused = [](LSTATUS status) {
        return Refusal{status, base::SystemErrorText(static_cast<DWORD>(status))};
    };
    UniqueKey key;
    // Opens the key if it already exists, so running the command again just writes the values
    // anew.
    LSTATUS status = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEventSourceKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE, nullptr, key.put(), nullptr);
    if (status != ERROR_SUCCESS) return refused(status);
    // The path may hold environment variables for the viewer to expand; ours is a plain full path.
    status = SetValue(key.get(), L"EventMessageFile", REG_EXPAND_SZ, exe.c_str(), (exe.size() + 1) * sizeof(wchar_t));
    if (status != ERROR_SUCCESS) return refused(status);
    const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
    status = SetValue(key.get(), L"TypesSupported", REG_DWORD, &types, sizeof(types));
    if (status != ERROR_SUCCESS) return refused(status);
    return std::nullopt;
}

} // namespace

// Only ERROR_ACCESS_DENIED adds the advice to run as administrator; any other status ends with the
// reason alone.
std::wstring RegisterRefusalLine(LSTATUS status, const std::wstring& reason) {
    const std::wstring head = L"Не удалось зарегистрировать источник событий bdadmin81 (раздел реестра HKLM\\" +
                              std::wstring(kEventSourceKey) + L"): " + reason;
    if (status != ERROR_ACCESS_DENIED) return head + L".";
    return head + L". Для этой команды нужны права администратора: откройте командную строку от имени "
                  L"администратора («Командная строка» → «Запуск от имени администратора») и выполните "
                  L"bdadmin81.exe /register-eventlog ещё раз.";
}

RegisterExit RunRegisterEventLogCommand() {
    Console console;
    RegisterExit now = RegisterExit::Refused;
    // An exception brings no registry status; ERROR_SUCCESS here merely selects the line without
    // the advice.
    const auto tell = [&](const std::wstring& why) { console.Line(RegisterRefusalLine(ERROR_SUCCESS, why)); };
    return Guarded(now, tell, [&] {
        const std::wstring exe = ExePath();
        if (const std::optional<Refusal> refusal = Register(exe)) {
            console.Line(RegisterRefusalLine(refusal->status, refusal->reason));
            return RegisterExit::Refused;
        }
        console.Line(L"Источник событий bdadmin81 зарегистрирован в журнале Windows «Приложение»: тексты событий — в " +
                     exe);
        return RegisterExit::Registered;
    });
}
