/*
 * Turns the parsed command line into one call: the alternative that Command holds picks the
 * function, its fields become the arguments, and the result passes through ExitCode. Window alone
 * gives nullopt, on which wWinMain opens the main window.
 */
#include "Commands.h"

#include "CommandLine.h"
#include "unattended/BackupCommand.h"
#include "unattended/CheckArchiveCommand.h"
#include "unattended/CommandLineRefusal.h"
#include "unattended/EventSource.h"
#include "unattended/PasswordWindow.h"
#include "unattended/ScheduleCommand.h"
#include "unattended/StatusCommand.h"
#include "unattended/TestMailCommand.h"
#include "unattended/VerifyCommand.h"

std::optional<int> RunCommand(const std::vector<std::wstring>& args) {
    const Command line = ParseCommandLine(args);
    if (std::holds_alternative<command::Window>(line)) return std::nullopt;
    if (const auto* c = std::get_if<command::Fault>(&line)) return ExitCode(RefuseCommandLine(c->why, c->file, c->night));
    if (const auto* c = std::get_if<command::Backup>(&line)) return ExitCode(RunBackupCommand(c->file, c->bases));
    // At most one of the three is set, since the parser refuses combinations: /set-password /mail
    // arrives as an empty base, true and an empty copy.
    if (const auto* c = std::get_if<command::SetPassword>(&line))
        return ExitCode(RunSetPasswordCommand(c->file, {c->base, c->mail, c->copy}));
    if (const auto* c = std::get_if<command::CheckArchive>(&line)) return ExitCode(RunCheckArchiveCommand(c->file, c->bases));
    // Both are plain strings, so the compiler would not notice them swapped: the dump goes first.
    if (const auto* c = std::get_if<command::Verify>(&line)) return ExitCode(RunVerifyCommand(c->dump, c->file));
    if (const auto* c = std::get_if<command::TestMail>(&line)) return ExitCode(RunTestMailCommand(c->file));
    if (const auto* c = std::get_if<command::Schedule>(&line)) return ExitCode(RunScheduleCommand({c->file, c->hour, c->minute, c->user}));
    if (const auto* c = std::get_if<command::Unschedule>(&line)) return ExitCode(RunUnscheduleCommand(c->file));
    if (const auto* c = std::get_if<command::Status>(&line)) return ExitCode(RunStatusCommand(c->file, c->bases));
    // Ten alternatives are tested above, which leaves RegisterEventLog for the last return.
    // Without this count, a new alternative lacking its own test would fall through and run that
    // command.
    static_assert(std::variant_size_v<Command> == 11, "a new command is run above");
    return ExitCode(RunRegisterEventLogCommand());
}
