// Locking the infobase and lifting the lock through the client, as the administrator sees it.
#include <gtest/gtest.h>

#include "ClientRoad.h"
#include "JournalWait.h"
#include "ScreenWatch.h"
#include "standins/infobase/Infobase.h"

using namespace e2e;

namespace {

using Args = std::vector<std::wstring>;

Args LockArgs(const std::wstring& base) {
    return {L"enterprise", L"/F", base, L"/N", kUser, L"/P", kPassword, L"/C", L"ЗавершитьРаботуПользователей"};
}

Args UnlockArgs(const std::wstring& base) {
    return {L"enterprise", std::wstring(L"/UC") + kCode, L"/F", base, L"/N", kUser, L"/P", kPassword,
            L"/C", L"РазрешитьРаботуПользователей"};
}

class LockUnlock : public ::testing::Test {
protected:
    ClientRoad road;
    BdAdminRun& run = road.run;
};

TEST_F(LockUnlock, LockThenUnlockWithAlertsJournalAndButtons) {
    // The client works a while, so that the window is seen staying hidden through its run.
    const std::wstring base = road.NewBase(false, "DelayMs=300\r\n");
    road.OpenBase(base);

    {
        ScreenWatch watch(run.Main(), FindAlertWindow(run.Pid()));
        Click(run.Get(ids::bBlock));
        const RecordedRun lock = road.WaitFinishedRuns(1).at(0);
        ASSERT_TRUE(JournalBecomes(run, {L" Начало выполнения блокировки БД...", L" Блокировка БД завершена"}));
        EXPECT_EQ(lock.args, LockArgs(base));
        ExpectClientRunRule(lock, base);
        EXPECT_TRUE(standin::IsLocked(base));

        const auto hidden = watch.MainFirstSeen(false);
        ASSERT_TRUE(hidden);
        EXPECT_GE(lock.start, *hidden + 2000) << "the pause comes between the hiding and the run";
        const auto back = watch.MainFirstSeen(true, *hidden);
        ASSERT_TRUE(back) << "the window did not come back";
        EXPECT_GE(*back, lock.end) << "the window came back before the client ended";
        EXPECT_EQ(watch.AlertsShown(), (std::vector<std::wstring>{L"Выполняется блокировка БД", L"Блокировка БД завершена"}));
        EXPECT_TRUE(Becomes(run, kLocked));
        EXPECT_TRUE(Visible(run.Main()));
        Screenshot(L"alert");
    }

    {
        ScreenWatch watch(run.Main(), FindAlertWindow(run.Pid()));
        Click(run.Get(ids::bDeBlock));
        const std::vector<RecordedRun> runs = road.WaitFinishedRuns(3);
        ASSERT_TRUE(JournalBecomes(run, {L" Начало выполнения блокировки БД...", L" Блокировка БД завершена",
                                         L" Начало выполнения разблокировки БД...", L" Разблокировка БД завершена"}));
        const RecordedRun& first = runs[1];
        const RecordedRun& second = runs[2];
        EXPECT_EQ(first.args, UnlockArgs(base));
        EXPECT_EQ(second.args, UnlockArgs(base));
        ExpectClientRunRule(first, base);
        ExpectClientRunRule(second, base);
        EXPECT_GE(second.start, first.start + 2000) << "the second run follows the pause";
        EXPECT_FALSE(standin::IsLocked(base));

        const auto hidden = watch.MainFirstSeen(false);
        ASSERT_TRUE(hidden);
        EXPECT_LT(*hidden, second.start);
        const auto back = watch.MainFirstSeen(true, *hidden);
        ASSERT_TRUE(back) << "the window did not come back";
        EXPECT_GE(*back, second.end) << "the window came back before the second run ended";
        EXPECT_EQ(watch.AlertsShown(),
                  (std::vector<std::wstring>{L"Выполняется разблокировка БД", L"Разблокировка БД завершена"}));
        EXPECT_TRUE(Becomes(run, kUnlocked));
    }
}

} // namespace
