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
// The type the code's row gives (ops/Exits.def): 0 information, 15 a warning, any other an error.
EventKind EventKindOf(BackupExit exit);

constexpr WORD EventTypeOf(ExitSeverity severity) noexcept {
    return severity == ExitSeverity::Information ? EVENTLOG_INFORMATION_TYPE
           : severity == ExitSeverity::Warning   ? EVENTLOG_WARNING_TYPE
                                                 : EVENTLOG_ERROR_TYPE;
}

// The events that are no exit code's, as their rows give them: kMailNotSentEvent.
#define BD_EXIT(...)
#define BD_OTHER_EXIT_EVENT(text)
#define BD_EVENT(name, id, severity, text) \
    inline constexpr EventKind k##name##Event{EventTypeOf(ExitSeverity::severity), id};
#include "ops/Exits.def"
#undef BD_EXIT
#undef BD_OTHER_EXIT_EVENT
#undef BD_EVENT

// The folder's last component: the base's name as the administrator sees it in Explorer.
std::wstring BaseDisplayName(const std::wstring& folder);

// Writes the event. One that cannot be written changes nothing of the run: the journal says why.
void ReportBackupEvent(const BackupEvent& event, ClientReport& journal);

// /check-archive's outcome: %1 what was checked, or the mismatches; %2 the log.
void ReportArchiveEvent(bool damaged, const std::wstring& what, const std::wstring& log, ClientReport& journal);

// The letter after a night was not sent: %1 why, %2 the log.
void ReportMailEvent(const std::wstring& failure, const std::wstring& log, ClientReport& journal);
