#include "Commands.h"

#include <windows.h>
#include <shellapi.h>

#include "BackupCommand.h"
#include "BackupJournal.h"
#include "PasswordWindow.h"
#include "client/Settings.h"
#include "base/Handle.h"

namespace {

bool IsSwitch(const std::wstring& arg, const wchar_t* name) {
    for (const wchar_t* lead : {L"/", L"-"})
        if (::CompareStringOrdinal(arg.c_str(), -1, (std::wstring(lead) + name).c_str(), -1, TRUE) == CSTR_EQUAL)
            return true;
    return false;
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), n, full.data(), nullptr));
    return full;
}

} // namespace

std::vector<std::wstring> ProgramArguments() {
    int count = 0;
    base::UniqueLocal<LPWSTR> argv(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < count; ++i) args.emplace_back(argv.get()[i]);
    return args;
}

std::optional<int> RunCommand(const std::vector<std::wstring>& args) {
    if (args.empty()) return std::nullopt;
    const bool backup = IsSwitch(args[0], L"backup"), password = IsSwitch(args[0], L"set-password");
    if (!backup && !password) return std::nullopt;
    if (args.size() > 2) {
        BackupJournal journal;
        journal.Journal(L" Неверная командная строка: после " + args[0] + L" ожидается не больше одного файла "
                        L"настроек");
        return 1;
    }
    const std::wstring file = args.size() == 2 ? FullPath(args[1]) : SettingsFilePath();
    return backup ? RunBackupCommand(file) : RunSetPasswordCommand(file);
}
