#include "CommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "settings/Settings.h"
#include "base/Handle.h"

namespace {

bool IsSwitch(const std::wstring& arg, const wchar_t* name) {
    for (const wchar_t* lead : {L"/", L"-"})
        if (::CompareStringOrdinal(arg.c_str(), -1, (std::wstring(lead) + name).c_str(), -1, TRUE) == CSTR_EQUAL)
            return true;
    return false;
}

// Which of our commands a switch names, told once for the whole line.
enum class Name { None, Backup, SetPassword, Verify, TestMail, RegisterEventLog, Schedule, Unschedule, Status, CheckArchive };

Name NameOf(const std::wstring& arg) {
    static constexpr std::pair<const wchar_t*, Name> names[] = {
        {L"backup", Name::Backup},      {L"set-password", Name::SetPassword},
        {L"verify", Name::Verify},      {L"test-mail", Name::TestMail},
        {L"register-eventlog", Name::RegisterEventLog}, {L"schedule", Name::Schedule},
        {L"unschedule", Name::Unschedule}, {L"status", Name::Status},
        {L"check-archive", Name::CheckArchive},
    };
    for (const auto& [text, name] : names)
        if (IsSwitch(arg, text)) return name;
    return Name::None;
}

bool IsOurCommand(const std::wstring& arg) { return NameOf(arg) != Name::None; }

bool LooksLikeSwitch(const std::wstring& arg) { return !arg.empty() && (arg[0] == L'/' || arg[0] == L'-'); }

std::wstring FullPath(const std::wstring& path) {
    const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), n, full.data(), nullptr));
    return full;
}

constexpr wchar_t kExpected[] =
    L"ожидается /backup [файл настроек] [/base <имя>]..., /set-password [файл настроек] [/base <имя> | /mail | "
    L"/copy <имя>], /verify \"<файл .dt>\" [файл настроек], /test-mail [файл настроек], /check-archive "
    L"[файл настроек] [/base <имя>]..., /schedule [файл настроек] [/at ЧЧ:ММ] [/user ДОМЕН\\имя], /unschedule "
    L"[файл настроек] или /status [файл настроек] [/base <имя>]...; однократно: /register-eventlog";

// "2:00", "02:00", "23:59": the hour and the minute.
std::optional<std::pair<unsigned short, unsigned short>> ClockOf(const std::wstring& text) {
    const size_t colon = text.find(L':');
    if (colon == std::wstring::npos || colon == 0 || colon > 2 || text.size() != colon + 3 ||
        text.find_first_not_of(L"0123456789:") != std::wstring::npos || text.find(L':', colon + 1) != std::wstring::npos)
        return std::nullopt;
    const int hour = std::stoi(text.substr(0, colon)), minute = std::stoi(text.substr(colon + 1));
    if (hour > 23 || minute > 59) return std::nullopt;
    return std::pair{static_cast<unsigned short>(hour), static_cast<unsigned short>(minute)};
}

// The command line as read: the command, the file names after it, the bases of /base.
struct Words {
    Name command;
    std::vector<std::wstring> files, bases;
    bool mail = false;  // /set-password /mail
    std::wstring at, user; // /schedule /at, /user
    std::vector<std::wstring> copies; // /set-password /copy <name>
    std::wstring fault; // empty when the line is right
};

Words Read(const std::vector<std::wstring>& args) {
    Words line{NameOf(args[0])};
    const auto fail = [&](std::wstring why) {
        line.fault = std::move(why);
        return line;
    };
    const auto misplaced = [&](const std::wstring& arg) {
        return IsOurCommand(arg) ? L"ключ " + arg + L" не первый; " + kExpected
                            : L"неизвестный ключ " + arg.substr(0, 40) + L"; " + kExpected;
    };
    // Nothing of ours first: the first switch, unknown or out of place, is the fault.
    if (line.command == Name::None) {
        for (const std::wstring& arg : args)
            if (LooksLikeSwitch(arg)) return fail(misplaced(arg));
    }
    for (size_t i = 1; i < args.size(); ++i) {
        if (IsSwitch(args[i], L"mail") && line.command == Name::SetPassword) {
            line.mail = true;
        } else if (IsSwitch(args[i], L"copy") && line.command == Name::SetPassword) {
            if (i + 1 >= args.size() || LooksLikeSwitch(args[i + 1]) || args[i + 1].empty())
                return fail(L"после /copy ожидается имя копии (раздела [Copy <имя>])");
            line.copies.push_back(args[++i]);
        } else if ((IsSwitch(args[i], L"at") || IsSwitch(args[i], L"user")) && line.command == Name::Schedule) {
            const bool at = IsSwitch(args[i], L"at");
            if (i + 1 >= args.size() || LooksLikeSwitch(args[i + 1]) || args[i + 1].empty())
                return fail(at ? L"после /at ожидается время запуска ЧЧ:ММ" : L"после /user ожидается пользователь Windows ДОМЕН\\имя");
            std::wstring& value = at ? line.at : line.user;
            if (!value.empty()) return fail(std::wstring(at ? L"/at" : L"/user") + L" задаётся не больше одного раза");
            value = args[++i];
        } else if (IsSwitch(args[i], L"base") &&
                   (line.command == Name::Backup || line.command == Name::SetPassword || line.command == Name::Status ||
                    line.command == Name::CheckArchive)) {
            if (i + 1 >= args.size() || LooksLikeSwitch(args[i + 1]) || args[i + 1].empty())
                return fail(L"после /base ожидается имя базы (раздела [Backup <имя>])");
            line.bases.push_back(args[++i]);
        } else if (LooksLikeSwitch(args[i])) {
            return fail(misplaced(args[i]));
        } else {
            line.files.push_back(args[i]);
        }
    }
    if (line.command == Name::RegisterEventLog) {
        if (args.size() > 1) return fail(L"после " + args[0] + L" ничего не ожидается");
        return line;
    }
    if (line.command == Name::Verify) {
        if (line.files.empty()) return fail(L"после /verify ожидается файл выгрузки .dt");
        if (line.files.size() > 2) return fail(L"после /verify ожидаются файл выгрузки и не больше одного файла настроек");
        return line;
    }
    if (line.files.size() > 1) return fail(L"после " + args[0] + L" ожидается не больше одного файла настроек");
    if (line.command == Name::SetPassword && line.bases.size() > 1)
        return fail(L"/set-password записывает пароль одной базы: /base задаётся не больше одного раза");
    if (!line.at.empty() && !ClockOf(line.at))
        return fail(L"время после /at — ЧЧ:ММ от 00:00 до 23:59, а не " + line.at.substr(0, 40));
    if (int(line.mail) + int(!line.bases.empty()) + int(!line.copies.empty()) > 1 || line.copies.size() > 1)
        return fail(L"/set-password записывает один пароль: базы (/base), почты (/mail) или копии (/copy), а не оба сразу");
    return line;
}

// A wrong command line is journaled beside the settings file it names, else beside the
// program's own: where the administrator looks for the run's log when its settings give none.
std::wstring FaultFile(const std::vector<std::wstring>& args, Name command) {
    // After /verify the first name is the dump's; a name after /base is a base's, after /at and /user
    // of /schedule a time's and a user's, after /copy a copy's.
    size_t skip = command == Name::Verify ? 1 : 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (IsSwitch(args[i], L"base") || (command == Name::SetPassword && IsSwitch(args[i], L"copy")) ||
            (command == Name::Schedule && (IsSwitch(args[i], L"at") || IsSwitch(args[i], L"user"))))
            ++i;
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
        return command::Fault{line.fault, FaultFile(args, line.command),
                              line.command == Name::Backup || line.command == Name::None};
    const auto file = [&](size_t i) { return i < line.files.size() ? FullPath(line.files[i]) : SettingsFilePath(); };
    switch (line.command) {
    case Name::Backup: return command::Backup{file(0), line.bases};
    case Name::SetPassword:
        return command::SetPassword{file(0), line.bases.empty() ? L"" : line.bases.front(), line.mail,
                                    line.copies.empty() ? L"" : line.copies.front()};
    case Name::CheckArchive: return command::CheckArchive{file(0), line.bases};
    case Name::Verify: return command::Verify{FullPath(line.files[0]), file(1)};
    case Name::TestMail: return command::TestMail{file(0)};
    case Name::RegisterEventLog: return command::RegisterEventLog{};
    case Name::Schedule: {
        const auto clock = line.at.empty() ? std::pair<unsigned short, unsigned short>{2, 0} : *ClockOf(line.at);
        return command::Schedule{file(0), clock.first, clock.second, line.user};
    }
    case Name::Unschedule: return command::Unschedule{file(0)};
    case Name::Status: return command::Status{file(0), line.bases};
    case Name::None: break;
    }
    // Read finds a fault in every line whose first word is none of our commands.
    return command::Fault{kExpected, FaultFile(args, line.command), true};
}
