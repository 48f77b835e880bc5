#pragma once
// The program's commands for an unattended run:
//   bdadmin81.exe /backup [settings file]        one backup, then exit with its code
//   bdadmin81.exe /set-password [settings file]  the [Backup] password, protected, into the file
//                 (/base <name>: that base's; /mail: the mail server's)
//   bdadmin81.exe /test-mail [settings file]     a test letter as [Mail] says, the exchange printed
//   bdadmin81.exe /register-eventlog             the event log's source, once, as administrator
// Without a file, bdadmin81.ini beside the program. Any other switch (/ or - first), a switch after
// the file, or more than one file is a wrong command line (code 1, no window); arguments that are
// no switches open the window as none do.
#include <optional>
#include <string>
#include <vector>

// The arguments after the program's own path, as the system splits them.
std::vector<std::wstring> ProgramArguments();
// The exit code of a command, or nothing when the arguments name none.
std::optional<int> RunCommand(const std::vector<std::wstring>& args);
