#include "CommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "client/Settings.h"
#include "base/Handle.h"

namespace {

bool IsSwitch(const std::wstring& arg, const wchar_t* name) {
    for (const wchar_t* lead : {L"/", L"-"})
        if (::CompareStringOrdinal(arg.c_str(), -1, (std::wstring(lead) + name).c_str(), -1, TRUE) == CSTR_EQUAL)
            return true;
    return false;
}

bool IsOurCommand(const std::wstring& arg) {
    return IsSwitch(arg, L"backup") || IsSwitch(arg, L"set-password") || IsSwitch(arg, L"verify") ||
           IsSwitch(arg, L"register-eventlog") || IsSwitch(arg, L"test-mail");
}

bool LooksLikeSwitch(const std::wstring& arg) { return !arg.empty() && (arg[0] == L'/' || arg[0] == L'-'); }

std::wstring FullPath(const std::wstring& path) {
    const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), n, full.data(), nullptr));
    return full;
}

constexpr wchar_t kExpected[] =
    L"ожидается /backup [файл настроек] [/base <имя>]..., /set-password [файл настроек] [/base <имя> | /mail], "
    L"/verify \"<файл .dt>\" [файл настроек] или /test-mail [файл настроек]; однократно: /register-eventlog";

// The command line as read: the command, the file names after it, the bases of /base.
struct Words {
    std::wstring command;
    std::vector<std::wstring> files, bases;
    bool mail = false;  // /set-password /mail
    std::wstring fault; // empty when the line is right
};

Words Read(const std::vector<std::wstring>& args) {
    Words line{args[0]};
    const auto fail = [&](std::wstring why) {
        line.fault = std::move(why);
        return line;
    };
    const auto misplaced = [&](const std::wstring& arg) {
        return IsOurCommand(arg) ? L"ключ " + arg + L" не первый; " + kExpected
                            : L"неизвестный ключ " + arg.substr(0, 40) + L"; " + kExpected;
    };
    // Nothing of ours first: the first switch, unknown or out of place, is the fault.
    if (!IsOurCommand(args[0])) {
        for (const std::wstring& arg : args)
            if (LooksLikeSwitch(arg)) return fail(misplaced(arg));
    }
    for (size_t i = 1; i < args.size(); ++i) {
        if (IsSwitch(args[i], L"mail") && IsSwitch(args[0], L"set-password")) {
            line.mail = true;
        } else if (IsSwitch(args[i], L"base") && !IsSwitch(args[0], L"verify") && !IsSwitch(args[0], L"test-mail")) {
            if (i + 1 >= args.size() || LooksLikeSwitch(args[i + 1]) || args[i + 1].empty())
                return fail(L"после /base ожидается имя базы (раздела [Backup <имя>])");
            line.bases.push_back(args[++i]);
        } else if (LooksLikeSwitch(args[i])) {
            return fail(misplaced(args[i]));
        } else {
            line.files.push_back(args[i]);
        }
    }
    if (IsSwitch(args[0], L"register-eventlog")) {
        if (args.size() > 1) return fail(L"после " + args[0] + L" ничего не ожидается");
        return line;
    }
    if (IsSwitch(args[0], L"verify")) {
        if (line.files.empty()) return fail(L"после /verify ожидается файл выгрузки .dt");
        if (line.files.size() > 2) return fail(L"после /verify ожидаются файл выгрузки и не больше одного файла настроек");
        return line;
    }
    if (line.files.size() > 1) return fail(L"после " + args[0] + L" ожидается не больше одного файла настроек");
    if (IsSwitch(args[0], L"set-password") && line.bases.size() > 1)
        return fail(L"/set-password записывает пароль одной базы: /base задаётся не больше одного раза");
    if (line.mail && !line.bases.empty())
        return fail(L"/set-password записывает пароль базы (/base) или почты (/mail), а не оба сразу");
    return line;
}

// A wrong command line is journaled beside the settings file it names, else beside the
// program's own: where the administrator looks for the run's log when its settings give none.
std::wstring FaultFile(const std::vector<std::wstring>& args) {
    // After /verify the first name is the dump's; a name after /base is a base's.
    size_t skip = IsSwitch(args[0], L"verify") ? 1 : 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (IsSwitch(args[i], L"base")) ++i;
        else if (LooksLikeSwitch(args[i])) continue;
        else if (skip > 0) --skip;
        else return FullPath(args[i]);
    }
    return SettingsFilePath();
}

} // namespace

std::vector<std::wstring> ProgramArguments() {
    int count = 0;
    base::UniqueLocal<LPWSTR> argv(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < count; ++i) args.emplace_back(argv.get()[i]);
    return args;
}

Command ParseCommandLine(const std::vector<std::wstring>& args) {
    // A mistyped switch must not open the window: under the Task Scheduler nobody would close it.
    if (std::none_of(args.begin(), args.end(), LooksLikeSwitch)) return command::Window{};
    const Words line = Read(args);
    // A mistyped task fails every night: it must be seen as a failed night. A line of another of our
    // commands backs nothing up, and its event would trip the monitoring of the nights.
    if (!line.fault.empty())
        return command::Fault{line.fault, FaultFile(args), IsSwitch(args[0], L"backup") || !IsOurCommand(args[0])};
    if (IsSwitch(line.command, L"verify"))
        return command::Verify{FullPath(line.files[0]), line.files.size() == 2 ? FullPath(line.files[1]) : SettingsFilePath()};
    if (IsSwitch(line.command, L"register-eventlog")) return command::RegisterEventLog{};
    const std::wstring file = line.files.empty() ? SettingsFilePath() : FullPath(line.files[0]);
    if (IsSwitch(line.command, L"backup")) return command::Backup{file, line.bases};
    if (IsSwitch(line.command, L"test-mail")) return command::TestMail{file};
    return command::SetPassword{file, line.bases.empty() ? std::wstring() : line.bases.front(), line.mail};
}
