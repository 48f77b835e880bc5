#pragma once
// The exit codes of an unattended run, each failure its own, so that the Task Scheduler's result
// tells what went wrong; and how an operation's outcome becomes one. The codes and all their
// texts are the rows of Exits.def.
#include "Outcome.h"
#include "settings/BackupSettings.h"

enum class BackupExit : int {
#define BD_EXIT(name, code, ...) name = code,
#define BD_OTHER_EXIT_EVENT(text)
#define BD_EVENT(...)
#include "Exits.def"
#undef BD_EXIT
#undef BD_OTHER_EXIT_EVENT
#undef BD_EVENT
};

enum class ExitSeverity { Information, Warning, Error };

// The code the process ends with.
constexpr int ExitCode(BackupExit exit) noexcept { return static_cast<int>(exit); }

// A client that could not start or did not end has its own code; any other failure is the
// step's own (stepFailure).
inline BackupExit ExitOf(const ops::Outcome& outcome, BackupExit stepFailure) {
    switch (outcome.failure) {
    case ops::Failure::None: return BackupExit::Done;
    case ops::Failure::ClientNotStarted: return BackupExit::ClientNotStarted;
    case ops::Failure::ClientTimedOut: return BackupExit::ClientTimedOut;
    default: return stepFailure;
    }
}

// The code of a settings file the run cannot go on with.
BackupExit ExitOf(SettingsFault fault);

// The run's last journal line.
std::wstring BackupEndLine(BackupExit exit);
// A failure in a few words, for the line that lists every failure of a run.
std::wstring BackupFailureText(BackupExit exit);
// What the code means, in the words of the guide's table: for the letter, whose reader may not
// have the table at hand.
std::wstring ExitMeaning(BackupExit exit);
// The type of the code's event in the Application log.
ExitSeverity SeverityOf(BackupExit exit);
