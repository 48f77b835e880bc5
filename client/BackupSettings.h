#pragma once
// The [Backup] section of the settings file, checked for an unattended run, and the exit codes
// of that run: each failure its own, so that the Task Scheduler's result tells what went wrong.
#include <windows.h>

#include <string>

#include "Settings.h"
#include "ui/Error.h"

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
};

// A run that cannot go on, with its exit code and the journal's text for it.
class BackupProblem : public ui::Exception {
public:
    BackupProblem(BackupExit exit, std::wstring message) : Exception(std::move(message)), exit_(exit) {}
    BackupExit Exit() const noexcept { return exit_; }

private:
    BackupExit exit_;
};

struct BackupSettings {
    std::wstring infobase, archiveFolder, user;
    std::wstring password; // in the clear, in memory only
    bool lock = true;
    unsigned keep = 0;                  // dumps of the tool's naming to keep; 0: all
    DWORD timeoutMs = 60 * 60 * 1000;   // per client run
    std::wstring log;                   // the file the run's journal is appended to
};

inline constexpr wchar_t kBackupLogName[] = L"bdadmin81-backup.log";

// Checks the section and unprotects the password; raises BackupProblem (Settings, NoPassword,
// ClearPassword, UnreadablePassword) naming the file, the line and how to mend it.
BackupSettings BackupSettingsOf(const SettingsFileValues& values, const std::wstring& file);

// Where the journal of a run goes: Log=, else ArchiveFolder\bdadmin81-backup.log, else (nothing
// known) beside the settings file.
std::wstring BackupLogPath(const BackupValues& values, const std::wstring& file);
