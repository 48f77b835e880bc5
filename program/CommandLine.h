#pragma once
// The program's command line, taken apart once:
//   bdadmin81.exe /backup [settings file]        one backup, then exit with its code
//   bdadmin81.exe /set-password [settings file]  the [Backup] password, protected, into the file
//                 (/base <name>: that base's; /mail: the mail server's; /copy <name>: that
//                 copy destination's share password)
//   bdadmin81.exe /check-archive [settings file] [/base <name>]...  every dump and copy read again
//                 and compared with its recorded hash
//   bdadmin81.exe /verify "<file.dt>" [settings file]  a trial restore of one dump
//   bdadmin81.exe /test-mail [settings file]     a test letter as [Mail] says, the exchange printed
//   bdadmin81.exe /register-eventlog             the event log's source, once, as administrator
//   bdadmin81.exe /schedule [settings file] [/at HH:MM] [/user DOMAIN\name]   the nightly task
//   bdadmin81.exe /unschedule [settings file]    that task removed
//   bdadmin81.exe /status [settings file] [/base <name>]...   whether every base is safe
// Without a file, bdadmin81.ini beside the program. Any other switch (/ or - first), a switch after
// the file, or more than one file is a wrong command line (code 1, no window); arguments that are
// no switches open the window as none do.
#include <string>
#include <variant>
#include <vector>

namespace command {

// Every file name is full (relative ones taken from the current folder).
struct Backup {
    std::wstring file;
    std::vector<std::wstring> bases; // /base <name>..., none: every base of the file
    bool operator==(const Backup&) const = default;
};
struct SetPassword {
    std::wstring file;
    std::wstring base; // /base <name>; empty: [Backup]
    bool mail = false; // /mail
    std::wstring copy; // /copy <name>: [Copy <name>]
    bool operator==(const SetPassword&) const = default;
};
struct CheckArchive {
    std::wstring file;
    std::vector<std::wstring> bases; // /base <name>..., none: every base of the file
    bool operator==(const CheckArchive&) const = default;
};
struct Verify {
    std::wstring dump, file;
    bool operator==(const Verify&) const = default;
};
struct TestMail {
    std::wstring file;
    bool operator==(const TestMail&) const = default;
};
struct Schedule {
    std::wstring file;
    unsigned short hour = 2, minute = 0; // /at HH:MM
    std::wstring user;                   // /user; empty: the user running the command
    bool operator==(const Schedule&) const = default;
};
struct Unschedule {
    std::wstring file;
    bool operator==(const Unschedule&) const = default;
};
struct Status {
    std::wstring file;
    std::vector<std::wstring> bases; // /base <name>..., none: every base of the file
    bool operator==(const Status&) const = default;
};
struct RegisterEventLog {
    bool operator==(const RegisterEventLog&) const = default;
};
struct Window {
    bool operator==(const Window&) const = default;
};
// A wrong command line: what is wrong, the settings file beside which it is journaled, and whether
// it is refused as a failed night (a /backup line, or one that names none of our commands).
struct Fault {
    std::wstring why, file;
    bool night = false;
    bool operator==(const Fault&) const = default;
};

} // namespace command

using Command = std::variant<command::Window, command::Backup, command::SetPassword, command::Verify,
                             command::TestMail, command::RegisterEventLog, command::Schedule,
                             command::Unschedule, command::Status, command::CheckArchive,
                             command::Fault>;

// The arguments after the program's own path, as the system splits them.
std::vector<std::wstring> ProgramArguments();
Command ParseCommandLine(const std::vector<std::wstring>& args);
