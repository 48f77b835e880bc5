#include "Commands.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "BackupCommand.h"
#include "BackupJournal.h"
#include "EventLog.h"
#include "EventSource.h"
#include "PasswordWindow.h"
#include "VerifyCommand.h"
#include "client/BackupSettings.h"
#include "client/Settings.h"
#include "base/Handle.h"

namespace {

// The whole argument has to match, in either case and by ordinal comparison, so the user's locale
// plays no part: /BACKUP and -backup both match "backup", /backups does not.
bool IsSwitch(const std::wstring& arg, const wchar_t* name) {
    for (const wchar_t* lead : {L"/", L"-"})
        if (::CompareStringOrdinal(arg.c_str(), -1, (std::wstring(lead) + name).c_str(), -1, TRUE) == CSTR_EQUAL)
            return true;
    return false;
}

// The first character alone decides, so a file whose name starts with a hyphen must be given with
// a folder before it, as .\-my.ini.
bool LooksLikeSwitch(const std::wstring& arg) { return !arg.empty() && (arg[0] == L'/' || arg[0] == L'-'); }

std::wstring FullPath(const std::wstring& path) {
    // Without a buffer the call returns the length with the terminating null, with one the length
    // without it, and the second resize drops the null. For C:\a.ini that is 9, then 8.
    const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), n, full.data(), nullptr));
    return full;
}

constexpr wchar_t kExpected[] =
    L"ожидается /backup [файл настроек], /set-password [файл настроек] или /verify \"<файл .dt>\" [файл настроек]";

// What is wrong with the command line; empty when nothing is.
std::wstring CommandLineFault(const std::vector<std::wstring>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (!LooksLikeSwitch(args[i])) continue;
        const bool ours = IsSwitch(args[i], L"backup") || IsSwitch(args[i], L"set-password") ||
                          IsSwitch(args[i], L"verify") || IsSwitch(args[i], L"register-eventlog");
        if (!ours) return L"неизвестный ключ " + args[i].substr(0, 40) + L"; " + kExpected;
        if (i > 0) return L"ключ " + args[i] + L" не первый; " + kExpected;
    }
    if (IsSwitch(args[0], L"verify")) {
        if (args.size() < 2) return L"после /verify ожидается файл выгрузки .dt";
        if (args.size() > 3) return L"после /verify ожидаются файл выгрузки и не больше одного файла настроек";
        return {};
    }
    if (IsSwitch(args[0], L"register-eventlog") && args.size() > 1) return L"после " + args[0] + L" ничего не ожидается";
    if (args.size() > 2) return L"после " + args[0] + L" ожидается не больше одного файла настроек";
    return {};
}

// A wrong command line is journaled beside the settings file it names, else beside the
// program's own: where the administrator looks for the run's log when its settings give none.
int RefuseCommandLine(const std::vector<std::wstring>& args, const std::wstring& fault) {
    std::wstring file = SettingsFilePath();
    // After /verify the first name is the dump's; the settings file comes second.
    size_t skip = !args.empty() && IsSwitch(args[0], L"verify") ? 1 : 0;
    for (const std::wstring& arg : args)
        if (!LooksLikeSwitch(arg) && skip-- == 0) {
            file = FullPath(arg);
            break;
        }
    BackupJournal journal;
    const bool logged = journal.Open({BackupLogPath({}, file)}).has_value();
    journal.Journal(L" Неверная командная строка: " + fault);
    // A mistyped task fails every night: it must be seen as a failed night.
    ReportBackupEvent({{}, {}, BackupExit::CommandLine, journal.LastMessage(), logged ? BackupLogPath({}, file) : L""},
                      journal);
    return 1;
}

} // namespace

std::vector<std::wstring> ProgramArguments() {
    int count = 0;
    base::UniqueLocal<LPWSTR> argv(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::wstring> args;
    // Element 0 is the program's own path. If the split fails, argv is null and the list stays
    // empty, as if no arguments were given.
    for (int i = 1; argv && i < count; ++i) args.emplace_back(argv.get()[i]);
    return args;
}

std::optional<int> RunCommand(const std::vector<std::wstring>& args) {
    if (args.empty()) return std::nullopt;
    // A mistyped switch must not open the window: under the Task Scheduler nobody would close it.
    const bool anySwitch = std::any_of(args.begin(), args.end(), LooksLikeSwitch);
    if (!anySwitch) return std::nullopt;
    if (const std::wstring fault = CommandLineFault(args); !fault.empty()) return RefuseCommandLine(args, fault);
    if (IsSwitch(args[0], L"verify"))
        return RunVerifyCommand(FullPath(args[1]), args.size() == 3 ? FullPath(args[2]) : SettingsFilePath());
    if (IsSwitch(args[0], L"register-eventlog")) return RunRegisterEventLogCommand();
    const std::wstring file = args.size() == 2 ? FullPath(args[1]) : SettingsFilePath();
    return IsSwitch(args[0], L"backup") ? RunBackupCommand(file) : RunSetPasswordCommand(file);
}
