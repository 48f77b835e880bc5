// The operations run without a window: what they report, in order, to whoever runs them, with the
// stand-in client doing the work on a stand-in base.
#include <gtest/gtest.h>

#include "Paths.h"
#include "RecordingReport.h"
#include "ops/Dump.h"
#include "ops/Launch.h"
#include "ops/LockUnlock.h"

namespace {

// Built anew for each test, so a test may change login or client in place. base has to be declared
// before login, which takes its path.
class Operations : public ::testing::Test {
protected:
    Operations() {
        e2e::WriteFileUtf8(base / L"1Cv8.1CD",
                           "Brief=Test\r\nVersion=1.0\r\nPermissionCode=code\r\nUser=Админ\tпароль\r\n");
    }
    // Looks for the marker file on disk, independently of what the report was told, so the tests
    // can hold one against the other.
    bool Locked() const { return e2e::PathExists(base / L"1Cv8.CDN"); }

    e2e::TempFolder base{L"bdops База"};
    e2e::TempFolder archive{L"bdops Архив"};
    ClientSetup client{e2e::WindowsPathOfUnix(BD_STANDIN_DIR "/1cv8.exe"), L"code"};
    client::Login login{base.Path(), L"Админ", L"пароль"};
    RecordingReport report;
};

TEST_F(Operations, LockAndUnlockReportEachStepAndTheMarkersWord) {
    // Stops the test on failure, since the unlocking half needs a locked base.
    ASSERT_TRUE(LockBase(client, login, report).Done());
    EXPECT_TRUE(Locked());
    // Comparing the whole list catches an extra, missing or swapped event: the marker is reported
    // after the client's run ends and before the step is called done.
    EXPECT_EQ(report.events, (Events{L"starts:lock", L"journal: Начало выполнения блокировки БД...",
                                     L"run starts:lock", L"run ends", L"locked:" + base.Path(), L"done:lock",
                                     L"journal: Блокировка БД завершена"}));
    // Leaves only the unlocking events for the second comparison.
    report.events.clear();
    ASSERT_TRUE(UnlockBase(client, login, report).Done());
    EXPECT_FALSE(Locked());
    EXPECT_EQ(report.events, (Events{L"starts:unlock", L"journal: Начало выполнения разблокировки БД...",
                                     L"run starts:unlock", L"run ends", L"unlocked:" + base.Path(), L"done:unlock",
                                     L"journal: Разблокировка БД завершена"}));
}

TEST_F(Operations, LockRefusedByTheClientSaysSoAndChangesNothing) {
    login.password = L"неверный";
    EXPECT_EQ(LockBase(client, login, report).failure, ops::Failure::ClientFailed) << "the client's own verdict";
    EXPECT_FALSE(Locked());
    const size_t n = report.events.size();
    // n is unsigned: with fewer than two events n - 2 would wrap round to a huge index.
    ASSERT_GE(n, 2u);
    EXPECT_EQ(report.events[n - 2], L"journal: Клиент 1С:Предприятия завершился с кодом ошибки 1");
    EXPECT_EQ(report.events[n - 1], L"journal: Блокировка БД не выполнена: файл 1Cv8.CDN не появился");
    EXPECT_EQ(std::count(report.events.begin(), report.events.end(), L"locked:" + base.Path()), 0);
}

TEST_F(Operations, DumpGivesItsFileAndTheClientsLogInOnePiece) {
    const DumpOutcome dump = DumpBase(client, login, archive.Path(), report);
    EXPECT_TRUE(dump.dump.Done());
    EXPECT_TRUE(dump.log.Done());
    // rfind with position 0 tries only the start of the string, so this is a prefix test: the file
    // lies under the archive folder.
    EXPECT_EQ(dump.file.rfind(archive.Path() + L"\\", 0), 0u);
    EXPECT_TRUE(e2e::PathExists(dump.file));
    // The recorder replaces lines on every call, so finding both here means they came in a single
    // call.
    EXPECT_EQ(report.lines, (std::vector<std::wstring>{L" Начало выгрузки информационной базы",
                                                       L" Выгрузка информационной базы успешно завершена"}));
    EXPECT_EQ(report.events.back(), L"lines:2");
}

TEST_F(Operations, ClientThatCannotStartIsReportedThenHandedBack) {
    // The folder in this path does not exist, so there is no program to start.
    client.clientExe = base / L"нет\\1cv8.exe";
    const ops::Outcome launched = LaunchBase(client, login, L"enterprise", report);
    EXPECT_EQ(launched.failure, ops::Failure::ClientNotStarted);
    EXPECT_EQ(report.events.back(), L"journal: " + launched.reason);
    EXPECT_NE(launched.code, 0u);
    EXPECT_EQ(report.events.front(), L"starts:launch");
    // The start and end of the run are both reported even though no client came up, so a listener
    // that acts on the first also gets the second.
    EXPECT_NE(std::find(report.events.begin(), report.events.end(), L"run starts:launch"), report.events.end());
    EXPECT_NE(std::find(report.events.begin(), report.events.end(), L"run ends"), report.events.end());
}

} // namespace
