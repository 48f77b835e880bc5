#include "LockUnlock.h"

#include "client/ClientArgs.h"
#include "client/FileExistsIn.h"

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

// The lock is the configuration's own handler, not the platform's: whether it took is told by
// the marker file alone, so the outcome is read from it rather than assumed.
Outcome Run(const ClientSetup& client, const Login& login, const std::wstring& args, const Road& road,
            ClientReport& report) {
    report.ClientRunStarts();
    report.Status(road.running);
    report.Journal(road.startLine);
    report.Pause(2000);
    RunClientAndWait(client, args, login.folder, report, road.notDone);
    report.ClientRunEnds();
    if (FileExistsIn(login.folder, L"1Cv8.CDN") != road.locks) {
        report.Status(road.notDone);
        report.Journal(road.notDoneLine);
        return {Failure::NotDone};
    }
    report.Status(road.done);
    report.LockChanged(login.folder, road.locks);
    report.Journal(std::wstring(L" ") + road.done);
    return {};
}

} // namespace

Outcome LockBase(const ClientSetup& client, const Login& login, ClientReport& report) {
    return Attempt([&] { return Run(client, login, LockArgs(login), kLock, report); });
}

Outcome UnlockBase(const ClientSetup& client, const Login& login, ClientReport& report) {
    return Attempt([&] {
        const std::wstring args = UnlockArgs(client.permissionCode, login);
        // The first of the unlock's two runs goes on by itself beside the rest.
        std::optional<TimedRun> first = StartClient(client, args, login.folder);
        const Outcome unlocked = Run(client, login, args, kUnlock, report);
        WaitForClient(first, client, report, kUnlock.notDone);
        return unlocked;
    });
}
