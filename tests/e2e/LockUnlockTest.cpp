// Locking the infobase and lifting the lock through the client, as the administrator sees it.
#include <gtest/gtest.h>

#include "ClientRoad.h"
#include "JournalWait.h"
#include "ScreenWatch.h"
#include "standins/infobase/Infobase.h"

using namespace e2e;

namespace {

using Args = std::vector<std::wstring>;

// The arguments expected of a lock run, in order. Unlike UnlockArgs they hold no /UC, as the base
// is not yet locked when the run starts.
Args LockArgs(const std::wstring& base) {
    return {L"enterprise", L"/F", base, L"/N", kUser, L"/P", kPassword, L"/C", L"ЗавершитьРаботуПользователей"};
}

// /UC and the code form one argument, while /F, /N, /P and /C are each followed by their value as
// a separate one. Both unlock runs are expected to carry this same list.
Args UnlockArgs(const std::wstring& base) {
    return {L"enterprise", std::wstring(L"/UC") + kCode, L"/F", base, L"/N", kUser, L"/P", kPassword,
            L"/C", L"РазрешитьРаботуПользователей"};
}

class LockUnlock : public ::testing::Test {
protected:
    ClientRoad road;
    // Refers into road, so road must stay declared first.
    BdAdminRun& run = road.run;
};

TEST_F(LockUnlock, LockThenUnlockWithAlertsJournalAndButtons) {
    // The client works a while, so that the window is seen staying hidden through its run.
    const std::wstring base = road.NewBase(false, "DelayMs=300\r\n");
    road.OpenBase(base);

    {
        // This watch serves the lock alone and starts before the click, so that the hiding is not
        // missed. The unlock below gets its own, which keeps the two sets of alerts apart.
        ScreenWatch watch(run.Main(), FindAlertWindow(run.Pid()));
        Click(run.Get(ids::bBlock));
        const RecordedRun lock = road.WaitFinishedRuns(1).at(0);
        ASSERT_TRUE(JournalBecomes(run, {L" Начало выполнения блокировки БД...", L" Блокировка БД завершена"}));
        EXPECT_EQ(lock.args, LockArgs(base));
        ExpectClientRunRule(lock);
        // The journal gives only the program's word, so the state of the base itself is checked as
        // well.
        EXPECT_TRUE(standin::IsLocked(base));

        const auto hidden = watch.MainFirstSeen(false);
        ASSERT_TRUE(hidden);
        // Counted from when the window was first seen hidden: hidden at 5000 ms, the run may begin
        // at 7000 ms or later.
        EXPECT_GE(lock.start, *hidden + 2000) << "the pause comes between the hiding and the run";
        const auto back = watch.MainFirstSeen(true, *hidden);
        ASSERT_TRUE(back) << "the window did not come back";
        EXPECT_GE(*back, lock.end) << "the window came back before the client ended";
        // An exact comparison: a missing, repeated or additional alert fails, as does the wrong
        // order.
        EXPECT_EQ(watch.AlertsShown(), (std::vector<std::wstring>{L"Выполняется блокировка БД", L"Блокировка БД завершена"}));
        EXPECT_TRUE(Becomes(run, kLocked));
        EXPECT_TRUE(Visible(run.Main()));
        Screenshot(L"alert");
    }

    {
        ScreenWatch watch(run.Main(), FindAlertWindow(run.Pid()));
        Click(run.Get(ids::bDeBlock));
        // The record goes on from the lock: its one run and the two of the unlock make 3, so index
        // 0 is the lock's run and 1 and 2 are the unlock's.
        const std::vector<RecordedRun> runs = road.WaitFinishedRuns(3);
        // The journal also goes on, so the lock's two messages stand before the unlock's.
        ASSERT_TRUE(JournalBecomes(run, {L" Начало выполнения блокировки БД...", L" Блокировка БД завершена",
                                         L" Начало выполнения разблокировки БД...", L" Разблокировка БД завершена"}));
        const RecordedRun& first = runs[1];
        const RecordedRun& second = runs[2];
        EXPECT_EQ(first.args, UnlockArgs(base));
        EXPECT_EQ(second.args, UnlockArgs(base));
        ExpectClientRunRule(first);
        ExpectClientRunRule(second);
        // Measured from start to start, so the first run's own duration counts towards the 2000
        // ms: after a start at 9000 the second may begin at 11000.
        EXPECT_GE(second.start, first.start + 2000) << "the second run follows the pause";
        EXPECT_FALSE(standin::IsLocked(base));

        const auto hidden = watch.MainFirstSeen(false);
        ASSERT_TRUE(hidden);
        EXPECT_LT(*hidden, second.start);
        const auto back = watch.MainFirstSeen(true, *hidden);
        ASSERT_TRUE(back) << "the window did not come back";
        // back is the first return after the hiding, so a window that shows up between the two
        // runs fails here.
        EXPECT_GE(*back, second.end) << "the window came back before the second run ended";
        EXPECT_EQ(watch.AlertsShown(),
                  (std::vector<std::wstring>{L"Выполняется разблокировка БД", L"Разблокировка БД завершена"}));
        EXPECT_TRUE(Becomes(run, kUnlocked));
    }
}

// The lock is the configuration's doing: whether it took, only the marker file tells.
struct NotLockedCase {
    const char* name;
    // Text for the base's controls file; when it is empty, NewBase writes none.
    const char* controls;
    const wchar_t* password;
    bool clientOpensForTheUser; // no handler: the client just opens, and the user closes it
    bool clientFails;           // it ends with a failure code of its own, which the journal gives
};

void PrintTo(const NotLockedCase& c, std::ostream* out) { *out << c.name; }

// Takes road and run from LockUnlock and adds the parameter.
class LockNotSet : public LockUnlock, public ::testing::WithParamInterface<NotLockedCase> {};

TEST_P(LockNotSet, IsReportedAndTheButtonsStay) {
    const NotLockedCase& c = GetParam();
    const std::wstring base = road.NewBase(false, c.controls);
    road.OpenBase(base, false, c.password);
    Click(run.Get(ids::bBlock));
    // Without the closing, this client would stay open and the wait for its end below would time
    // out.
    if (c.clientOpensForTheUser) {
        const StartedRun started = road.WaitStartedRun();
        HWND client = WaitTopWindow(started.pid, AllOf({ClassIs(L"BdStandinClient"), IsShown()}), 8000,
                                    "the stand-in client's window");
        ::PostMessageW(client, WM_CLOSE, 0, 0);
    }
    road.WaitFinishedRuns(1);
    // WrongPassword expects three messages: the start, error code 1 and the lock not done.
    // NoLockHandler leaves out the middle one, as a client closed by its user reports no failure.
    std::vector<std::wstring> journal{L" Начало выполнения блокировки БД..."};
    if (c.clientFails) journal.push_back(L" Клиент 1С:Предприятия завершился с кодом ошибки 1");
    journal.push_back(L" Блокировка БД не выполнена: файл 1Cv8.CDN не появился");
    ASSERT_TRUE(JournalBecomes(run, journal));
    EXPECT_EQ(ShownAlert(run.Pid()), L"Блокировка БД не выполнена");
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_TRUE(Becomes(run, kUnlocked));
    EXPECT_TRUE(Visible(run.Main()));
}

INSTANTIATE_TEST_SUITE_P(Clients, LockNotSet,
                         ::testing::Values(NotLockedCase{"WrongPassword", "", L"неверный", false, true},
                                           NotLockedCase{"NoLockHandler", "NoHandlers=1\r\n", kPassword, true,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LockUnlock, UnlockThatLeavesTheMarkerIsReportedAndTheButtonsStay) {
    const std::wstring base = road.NewBase(true);
    // The wrong password does not keep the base from opening; it tells only when the client runs.
    road.OpenBase(base, true, L"неверный");
    Click(run.Get(ids::bDeBlock));
    // Two runs are expected even though the client refuses the password, yet the journal below
    // holds the failure message once.
    road.WaitFinishedRuns(2);
    // The client refuses the wrong password with a failure code: both are told.
    ASSERT_TRUE(JournalBecomes(run, {L" Начало выполнения разблокировки БД...",
                                     L" Клиент 1С:Предприятия завершился с кодом ошибки 1",
                                     L" Разблокировка БД не выполнена: файл 1Cv8.CDN остался"}));
    EXPECT_EQ(ShownAlert(run.Pid()), L"Разблокировка БД не выполнена");
    EXPECT_TRUE(standin::IsLocked(base));
    EXPECT_TRUE(Becomes(run, kLocked));
}

} // namespace
