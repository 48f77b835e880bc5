#pragma once
// One base's line of /status: whether the base is safe this morning (a dump proven good younger
// than MaxAge), its last run and the task's next one. Judged from sealed files of ours only: the
// archive's ledger of dumps and the base's run record.
#include <windows.h>

#include <optional>
#include <string>

#include "basefiles/DumpLedger.h"
#include "basefiles/RunRecord.h"

// What /status found of one base.
struct BaseFindings {
    std::wstring name;
    unsigned maxAgeMinutes = 26 * 60;
    std::wstring ledgerPath;
    std::wstring ledgerWhyNot;          // the ledger is not ours (empty: ours, or none)
    std::optional<LedgerEntry> newest;  // the newest listed dump whose file is there with its size
    std::wstring newestPath;
    std::wstring missing;               // newer listed dumps gone or changed, for the line
    FoundRunRecord run;
    std::wstring nextRun;               // the task's next run, or why it is not known
};

struct StatusVerdict {
    bool safe = false;
    std::wstring line;
};

StatusVerdict JudgeBase(const BaseFindings& found, FILETIME nowUtc);

// Local "yyyy-MM-dd HH:mm".
std::wstring MinuteText(const SYSTEMTIME& local);
std::wstring LocalMinuteText(FILETIME utc);
// "7 ч", "45 мин", "3 сут 2 ч".
std::wstring AgeText(ULONGLONG minutes);
