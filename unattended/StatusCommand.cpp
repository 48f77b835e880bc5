/*
 * Prints one line for each chosen base and returns Safe only when every one of them is judged
 * safe. Status gathers the findings: the run record, the newest listed dump still in the archive,
 * and the task's next run; JudgeBase then turns them into a verdict and a line. Nothing is written
 * to the archive, and dumps are checked by presence and size only.
 */
#include "StatusCommand.h"

#include <algorithm>

#include "CommandSettings.h"
#include "Console.h"
#include "EventLog.h"
#include "RunRecords.h"
#include "SchedulerFaults.h"
#include "StatusLine.h"
#include "base/UnlinkedFile.h"
#include "scheduler/TaskScheduler.h"
#include "scheduler/TaskXml.h"

namespace {

// Joins the two 32-bit halves into one count of 100-nanosecond units. The high half is widened
// before the shift, or its bits would be lost: high 1 and low 5 give 4294967301.
ULONGLONG Ticks(FILETIME t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// The file is there with the size the ledger lists; the archive may be a share others write, so no
// link is followed. Its hash is not read again: that is the trial's and the night's work, not a
// monitoring agent's every few minutes.
bool ListedFileThere(const std::wstring& path, ULONGLONG size) {
    try {
        // Asks for attributes only and shares reading, writing and deleting, so the check does not
        // get in the way of others using the dump.
        base::UniqueFile file = OpenUnlinked(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             OPEN_EXISTING, 0, path, true);
        LARGE_INTEGER now{};
        return file && ::GetFileSizeEx(file.get(), &now) && static_cast<ULONGLONG>(now.QuadPart) == size;
    } catch (const base::Exception&) {
        // A file that cannot be opened counts as not there, so one bad entry does not stop the
        // whole command.
        return false;
    }
}

// Walks from the newest dump to the oldest and stops at the first whose file matches. If Tuesday's
// file is gone and Monday's is there, Monday's becomes the newest and Tuesday's path goes into
// missing; entries older than Monday's are not looked at.
void ReadLedger(const BaseBackup& base, BaseFindings& f) {
    const DumpLedger ledger = DumpLedger::Read(base.settings.archiveFolder, base.settings.infobase);
    f.ledgerPath = ledger.Path();
    // Entries are not used from a ledger that is not ours; newest stays empty and JudgeBase
    // reports the reason.
    if (!ledger.Ours()) {
        f.ledgerWhyNot = ledger.WhyNotOurs();
        return;
    }
    std::vector<LedgerEntry> entries = ledger.Entries();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LedgerEntry& a, const LedgerEntry& b) { return Ticks(a.made) > Ticks(b.made); });
    for (const LedgerEntry& e : entries) {
        if (ListedFileThere(ledger.PathOf(e), e.size)) {
            f.newest = e;
            f.newestPath = ledger.PathOf(e);
            return;
        }
        f.missing += (f.missing.empty() ? L"выгрузки из учёта нет в папке архива или её размер изменился: " : L", ") +
                     ledger.PathOf(e);
    }
}

// The task's next run, once for every base of the file.
std::wstring NextRun(const std::wstring& file) {
    // Each outcome is returned as text, so a stopped scheduler or a missing task shows in the line
    // but does not change whether a base is safe.
    const std::wstring name = TaskNameOf(file);
    try {
        TaskScheduler scheduler;
        const std::optional<RegisteredTask> task = scheduler.Find(name);
        if (!task) return L"задание «" + name + L"» не зарегистрировано (bdadmin81.exe /schedule)";
        if (!task->enabled) return L"задание «" + name + L"» отключено";
        if (!task->nextRun) return L"следующий запуск: планировщик заданий не сообщает";
        return L"следующий запуск " + MinuteText(*task->nextRun);
    } catch (const base::SystemError& e) {
        return L"следующий запуск неизвестен: планировщик заданий недоступен (" + HresultText(static_cast<HRESULT>(e.Code())) + L")";
    }
}

StatusExit Status(const std::wstring& file, const std::vector<std::wstring>& names, Console& console) {
    // The passwords are not read: a monitoring agent may run as another user.
    const std::vector<BaseBackup> bases = BasesToBackUp(CommandSettings(file), file, names, Passwords::Skip);
    const std::wstring next = NextRun(file);
    // Taken once, so that all bases are judged against the same moment.
    const FILETIME now = UtcNow();
    bool safe = true;
    for (const BaseBackup& base : bases) {
        BaseFindings f{.name = base.name.empty() ? BaseDisplayName(base.settings.infobase) : base.name,
                       .maxAgeMinutes = base.settings.maxAgeMinutes,
                       .run = FindRunRecord(base, file),
                       .nextRun = next};
        ReadLedger(base, f);
        const StatusVerdict verdict = JudgeBase(f, now);
        // One unsafe base settles the exit code, yet the loop goes on so that each base gets its
        // line.
        safe = safe && verdict.safe;
        console.Line(verdict.line);
    }
    return safe ? StatusExit::Safe : StatusExit::NotSafe;
}

} // namespace

StatusExit RunStatusCommand(const std::wstring& file, const std::vector<std::wstring>& names) {
    Console console;
    StatusExit now = StatusExit::Settings;
    return Guarded(now, [&](const std::wstring& why) { console.Line(why); }, [&] { return Status(file, names, console); });
}
