/*
 * Journals a refused command line and returns the same code whether or not the log could be
 * opened.
 */
#include "CommandLineRefusal.h"

#include "BackupJournal.h"
#include "EventLog.h"
#include "settings/BackupSettings.h"

BackupExit RefuseCommandLine(const std::wstring& why, const std::wstring& settingsFile, bool night) {
    BackupJournal journal;
    const bool logged = journal.Open({BackupLogPath({}, settingsFile)}).has_value();
    journal.Journal(L" Неверная командная строка: " + why);
    // No settings were read, so base and folder stay empty and the event shows dashes.
    if (night)
        ReportBackupEvent({{}, {}, BackupExit::CommandLine, journal.LastMessage(), logged ? BackupLogPath({}, settingsFile) : L""},
                          journal);
    return BackupExit::CommandLine;
}
