// The tray menu during an operation's pause: handled at once, but the operation runs to its end.
#include <gtest/gtest.h>

#include "ClientRoad.h"
#include "JournalWait.h"
#include "standins/infobase/Infobase.h"

using namespace e2e;

namespace {

// Each test gets its own ClientRoad and calls ChooseInTheLockPause first or right after making a
// second base. The checks then compare times: what the menu did against when the lock's client
// started.
class DuringThePause : public ::testing::Test {
protected:
    // The lock started, its pause under way with the window hidden: then a tray menu item.
    void ChooseInTheLockPause(int item) {
        // The base is opened before the click, because the lock button is disabled until then. The
        // hidden window is the sign that the operation has begun, so the menu must not be opened
        // before it.
        base = road.NewBase();
        road.OpenBase(base);
        Click(run.Get(ids::bBlock));
        ASSERT_TRUE(run.WaitMainVisible(false));
        TrayMouse(run.Main(), WM_RBUTTONDOWN);
        ChooseMenuItem(WaitPopupMenu(run.Pid()), item);
        // Taken after the item is chosen: a client that starts later than this shows that the
        // choice fell within the pause.
        chosen = NowMs();
    }

    ClientRoad road;
    // Refers into road, so road has to stay declared before it.
    BdAdminRun& run = road.run;
    std::wstring base;
    std::uint64_t chosen = 0;
};

TEST_F(DuringThePause, ExitEndsTheProgramOnlyAfterTheLock) {
    ChooseInTheLockPause(2); // "Выход"
    EXPECT_EQ(run.Program().WaitExit(8000), std::optional<DWORD>(0));
    const std::vector<RecordedRun> runs = road.Record().finished;
    // Asserted, not expected, since runs[0] is read below.
    ASSERT_EQ(runs.size(), 1u) << "the lock's client run";
    // Exit was chosen first and the client still ran afterwards, so the exit waited for the lock
    // instead of dropping it.
    EXPECT_GT(runs[0].start, chosen);
    EXPECT_EQ(runs[0].args.back(), L"ЗавершитьРаботуПользователей");
    EXPECT_TRUE(standin::IsLocked(base));
}

TEST_F(DuringThePause, RestoreShowsTheWindowAndTheLockGoesOn) {
    ChooseInTheLockPause(1); // "Развернуть"
    ASSERT_TRUE(run.WaitMainVisible(true));
    // Read once the window is visible; a client start after it proves the window did not wait for
    // the operation.
    const std::uint64_t shown = NowMs();
    const RecordedRun lock = road.WaitFinishedRuns(1).at(0);
    EXPECT_GT(lock.start, shown) << "shown during the pause, before the client ran";
    EXPECT_TRUE(JournalBecomes(run, {L" Начало выполнения блокировки БД...", L" Блокировка БД завершена"}));
    EXPECT_TRUE(Becomes(run, kLocked));
    EXPECT_TRUE(Visible(run.Main()));
}

TEST_F(DuringThePause, AnotherBaseChosenInThePauseDoesNotMixWithTheLockedOne) {
    const std::wstring other = road.NewBase();
    ChooseInTheLockPause(1); // "Развернуть"
    ASSERT_TRUE(run.WaitMainVisible(true));
    // The second base is opened while the first one's lock is still pending, so a path read late
    // by the operation would show up as the wrong /F below.
    run.ChooseFolderWith(ids::SelectPath, other);
    run.Authorize(kUser, kPassword);
    const RecordedRun lock = road.WaitFinishedRuns(1).at(0);
    EXPECT_TRUE(JournalBecomes(run, {L" Начало выполнения блокировки БД...", L" Блокировка БД завершена"}));
    EXPECT_EQ(lock.args.at(2), base) << "/F is the base of the click";
    ExpectClientRunRule(lock);
    EXPECT_TRUE(standin::IsLocked(base));
    // The two bases are checked apart: the lock must land on the clicked one and leave the newly
    // chosen one alone.
    EXPECT_FALSE(standin::IsLocked(other));
    EXPECT_TRUE(Becomes(run, kUnlocked)) << "the buttons are those of the base chosen now";
    EXPECT_EQ(run.TextOf(ids::PathToBD), other);
}

} // namespace
