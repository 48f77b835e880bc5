#include "LockUnlock.h"

#include "client/ClientArgs.h"
#include "client/ClientLog.h"
#include "client/FileExistsIn.h"
#include "client/FileState.h"

namespace {

// What the user reads of a lock or an unlock.
struct Road {
    bool locks;               // the marker should be there afterwards
    const wchar_t* running;   // status while the client runs
    const wchar_t* startLine; // journal
    const wchar_t* done;      // status, and the journal line behind a blank
    const wchar_t* notDone;   // status
    const wchar_t* notDoneLine;
};

constexpr Road kLock{true, L"Выполняется блокировка БД", L" Начало выполнения блокировки БД...",
                     L"Блокировка БД завершена", L"Блокировка БД не выполнена",
                     L" Блокировка БД не выполнена: файл 1Cv8.CDN не появился"};
constexpr Road kUnlock{false, L"Выполняется разблокировка БД", L" Начало выполнения разблокировки БД...",
                       L"Разблокировка БД завершена", L"Разблокировка БД не выполнена",
                       L" Разблокировка БД не выполнена: файл 1Cv8.CDN остался"};

// The client's messages of this run, when it wrote any; a log that cannot be read costs the
// operation nothing.
void JournalClientLog(const std::wstring& outLog, const FileState& before, ClientReport& report) {
    if (outLog.empty() || !WrittenBetween(before, StateOf(outLog))) return;
    std::vector<std::wstring> lines;
    try {
        ReadLogForJournal(outLog, [&](const std::wstring& line) { lines.push_back(L" " + line); });
    } catch (const base::Exception& e) {
        lines.push_back(L" Журнал клиента " + outLog + L" не прочитан: " + e.Message());
    }
    report.JournalLines(lines);
}

std::wstring NewLogIn(RunLogFolder* outLogs) { return outLogs ? outLogs->NewLog() : std::wstring(); }

// The lock is the configuration's own handler, not the platform's: whether it took is told by
// the marker file alone, so the outcome is read from it rather than assumed.
Outcome Run(const ClientSetup& client, const Login& login, const std::wstring& args, const Road& road,
            const std::wstring& outLog, ClientReport& report) {
    report.ClientRunStarts();
    report.Status(road.running);
    report.Journal(road.startLine);
    report.Pause(2000);
    const FileState logBefore = outLog.empty() ? FileState{} : StateOf(outLog);
    const DWORD exitCode = RunClientAndWait(client, args, report, road.notDone);
    report.ClientRunEnds();
    JournalClientLog(outLog, logBefore, report);
    const bool changed = FileExistsIn(login.folder, L"1Cv8.CDN") == road.locks;
    if (changed && exitCode == 0) {
        report.Status(road.done);
        report.LockChanged(login.folder, road.locks);
        report.Journal(std::wstring(L" ") + road.done);
        return {};
    }
    report.Status(road.notDone);
    // The buttons follow the marker, whatever the client said of its run.
    if (changed) report.LockChanged(login.folder, road.locks);
    if (exitCode != 0) report.Journal(ClientFailedLine(exitCode));
    if (!changed) report.Journal(road.notDoneLine);
    return {exitCode != 0 ? Failure::ClientFailed : Failure::NotDone};
}

} // namespace

Outcome LockBase(const ClientSetup& client, const Login& login, ClientReport& report, RunLogFolder* outLogs) {
    return Attempt([&] {
        const std::wstring outLog = NewLogIn(outLogs);
        return Run(client, login, LockArgs(login, outLog), kLock, outLog, report);
    });
}

Outcome UnlockBase(const ClientSetup& client, const Login& login, ClientReport& report, RunLogFolder* outLogs) {
    return Attempt([&] {
        const std::wstring outLog = NewLogIn(outLogs);
        const std::wstring args = UnlockArgs(client.permissionCode, login, outLog);
        // The first of the unlock's two runs goes on by itself beside the rest; the log is the
        // second's alone, so that two clients never write one file.
        std::optional<TimedRun> first = StartClient(client, UnlockArgs(client.permissionCode, login));
        const Outcome unlocked = Run(client, login, args, kUnlock, outLog, report);
        // The second run decides: the first may well fail for the second holding the base.
        if (const DWORD exitCode = WaitForClient(first, client, report, kUnlock.notDone))
            report.Journal(L" Первый из двух запусков разблокировки:" + ClientFailedLine(exitCode));
        return unlocked;
    });
}
