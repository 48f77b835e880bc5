#pragma once
// Every /backup run's outcome as one event in the Windows Application log, source bdadmin81:
// what a monitoring agent or a Task Scheduler task "on an event" watches. The texts are the exe's
// message table (app/res/Events.mc); /register-eventlog tells the system where it is.
#include <windows.h>

#include <string>

#include "ops/BackupExit.h"
#include "ops/Report.h"

inline constexpr wchar_t kEventSource[] = L"bdadmin81";
// Event IDs are kEventBase + the exit code; the message table holds 1000-1099, and 1100 (mail).
inline constexpr DWORD kEventBase = 1000;

struct BackupEvent {
    std::wstring base;    // the name the administrator knows the base by
    std::wstring folder;  // its folder; empty when the settings did not tell it
    BackupExit exit = BackupExit::Done;
    std::wstring outcome; // the run's last journal line
    std::wstring log;     // the log file the journal went to; empty when none opened
};

struct EventKind {
    WORD type;
    DWORD id;
};
// 0 is information; 15 (done, but someone else's lock stays) a warning; any other code an error.
EventKind EventKindOf(BackupExit exit);

// The folder's last component: the base's name as the administrator sees it in Explorer.
std::wstring BaseDisplayName(const std::wstring& folder);

// Writes the event. One that cannot be written changes nothing of the run: the journal says why.
void ReportBackupEvent(const BackupEvent& event, ClientReport& journal);

// The letter after a night was not sent: a warning, %1 why, %2 the log.
inline constexpr DWORD kMailEventId = 1100;
void ReportMailEvent(const std::wstring& failure, const std::wstring& log, ClientReport& journal);
