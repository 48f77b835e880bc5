#pragma once
// The exit codes of an unattended run, each failure its own, so that the Task Scheduler's result
// tells what went wrong; and how an operation's outcome becomes one.
#include "Outcome.h"

enum class BackupExit : int {
    Done = 0,
    CommandLine = 1,
    Settings = 2,
    NoPassword = 3,
    ClearPassword = 4,
    UnreadablePassword = 5,
    NoInfobase = 6,
    NoArchive = 7,
    ClientNotStarted = 8,
    ClientTimedOut = 9,
    NotLocked = 10,
    NotDumped = 11,
    NotUnlocked = 12,
    OldDumpsKept = 13,
    // The trial restore could not load the dump, or could not be made.
    NotLoadable = 14,
    // Done, but the base was found locked by someone else and that lock stays: users are out.
    LockedByOthers = 15,
    // Another operation of ours holds the base; this run did nothing.
    BaseBusy = 16,
};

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

// The run's last journal line.
std::wstring BackupEndLine(BackupExit exit);
// A failure in a few words, for the line that lists every failure of a run.
std::wstring BackupFailureText(BackupExit exit);
