#include "LockUnlock.h"

#include "ClientLogJournal.h"

#include "clientrun/ClientArgs.h"
#include "base/FileExistsIn.h"
#include "base/FileState.h"

namespace {

// What the journal says of a lock or an unlock.
struct Road {
    ops::Step step;
    bool locks; // the marker should be there afterwards
    const wchar_t* startLine;
    const wchar_t* doneLine;
    const wchar_t* notDoneLine;
};

constexpr Road kLock{ops::Step::Lock, true, L"Начало выполнения блокировки БД...", L"Блокировка БД завершена",
                     L"Блокировка БД не выполнена: файл 1Cv8.CDN не появился"};
constexpr Road kUnlock{ops::Step::Unlock, false, L"Начало выполнения разблокировки БД...",
                       L"Разблокировка БД завершена", L"Разблокировка БД не выполнена: файл 1Cv8.CDN остался"};

std::wstring NewLogIn(RunLogFolder* outLogs) { return outLogs ? outLogs->NewLog() : std::wstring(); }

// The lock is the configuration's own handler, not the platform's: whether it took is told by
// the marker file alone, so the outcome is read from it rather than assumed.
ops::Outcome Run(const ClientSetup& client, const client::Login& login, const std::wstring& args, const Road& road,
            const std::wstring& outLog, ClientReport& report) {
    report.StepStarts(road.step);
    report.Journal(road.startLine);
    report.ClientRunStarts(road.step);
    const FileState logBefore = outLog.empty() ? FileState{} : StateOf(outLog);
    const DWORD exitCode = RunClientAndWait(client, args, report, road.step);
    report.ClientRunEnds();
    // The client's messages of this run, when it wrote any; a log that cannot be read costs the
    // step nothing.
    if (!outLog.empty()) JournalClientLog(outLog, logBefore, report);
    const bool changed = FileExistsIn(login.folder, L"1Cv8.CDN") == road.locks;
    // The buttons follow the marker, whatever the client said of its run.
    if (changed) report.LockSeen(login.folder, road.locks);
    const bool done = changed && exitCode == 0;
    report.StepEnds(road.step, done);
    if (done) {
        report.Journal(road.doneLine);
        return {};
    }
    if (exitCode != 0) report.Journal(ClientFailedLine(exitCode));
    if (!changed) report.Journal(road.notDoneLine);
    return {exitCode != 0 ? ops::Failure::ClientFailed : ops::Failure::NotDone};
}

} // namespace

ops::Outcome LockBase(const ClientSetup& client, const client::Login& login, ClientReport& report, RunLogFolder* outLogs) {
    return ops::Attempt([&] {
        const std::wstring outLog = NewLogIn(outLogs);
        return Run(client, login, LockArgs(login, outLog), kLock, outLog, report);
    });
}

ops::Outcome UnlockBase(const ClientSetup& client, const client::Login& login, ClientReport& report, RunLogFolder* outLogs) {
    return ops::Attempt([&] {
        const std::wstring outLog = NewLogIn(outLogs);
        const std::wstring args = UnlockArgs(client.permissionCode, login, outLog);
        // The first of the unlock's two runs goes on by itself beside the rest; the log is the
        // second's alone, so that two clients never write one file.
        std::optional<TimedRun> first = StartClient(client, UnlockArgs(client.permissionCode, login));
        const ops::Outcome unlocked = Run(client, login, args, kUnlock, outLog, report);
        // The second run decides: the first may well fail for the second holding the base.
        if (const DWORD exitCode = WaitForClient(first, client, report, kUnlock.step))
            report.Journal(L"Первый из двух запусков разблокировки: " + ClientFailedLine(exitCode));
        return unlocked;
    });
}
