// The operations run without a window: what they report, in order, to whoever runs them, with the
// stand-in client doing the work on a stand-in base.
#include <gtest/gtest.h>

#include "Paths.h"
#include "ops/Dump.h"
#include "ops/Launch.h"
#include "ops/LockUnlock.h"

namespace {

using Events = std::vector<std::wstring>;

class RecordingReport final : public ClientReport {
public:
    void Journal(const std::wstring& message) override { events.push_back(L"journal:" + message); }
    void JournalLines(const std::vector<std::wstring>& messages) override {
        events.push_back(L"lines:" + std::to_wstring(messages.size()));
        lines = messages;
    }
    void Alert(const std::wstring& text) override { events.push_back(L"alert:" + text); }
    void HideWindow() override { events.push_back(L"hide"); }
    void ShowWindow() override { events.push_back(L"show"); }
    void Pause(DWORD ms) override { events.push_back(L"pause:" + std::to_wstring(ms)); }
    void LockChanged(const std::wstring& folder, bool locked) override {
        events.push_back(std::wstring(locked ? L"locked:" : L"unlocked:") + folder);
    }
    Events events;
    std::vector<std::wstring> lines;
};

class Operations : public ::testing::Test {
protected:
    Operations() {
        e2e::WriteFileUtf8(base / L"1Cv8.1CD",
                           "Brief=Test\r\nVersion=1.0\r\nPermissionCode=code\r\nUser=Админ\tпароль\r\n");
    }
    bool Locked() const { return e2e::PathExists(base / L"1Cv8.CDN"); }

    e2e::TempFolder base{L"bdops База"};
    e2e::TempFolder archive{L"bdops Архив"};
    ClientSetup client{e2e::WindowsPathOfUnix(BD_STANDIN_DIR "/1cv8.exe"), L"code"};
    Login login{base.Path(), L"Админ", L"пароль"};
    RecordingReport report;
};

TEST_F(Operations, LockAndUnlockReportEachStepAndTheMarkersWord) {
    ASSERT_TRUE(LockBase(client, login, report));
    EXPECT_TRUE(Locked());
    EXPECT_EQ(report.events, (Events{L"hide", L"alert:Выполняется блокировка БД",
                                     L"journal: Начало выполнения блокировки БД...", L"pause:2000", L"show",
                                     L"alert:Блокировка БД завершена", L"locked:" + base.Path(),
                                     L"journal: Блокировка БД завершена"}));
    report.events.clear();
    ASSERT_TRUE(UnlockBase(client, login, report));
    EXPECT_FALSE(Locked());
    EXPECT_EQ(report.events, (Events{L"hide", L"alert:Выполняется разблокировка БД",
                                     L"journal: Начало выполнения разблокировки БД...", L"pause:2000", L"show",
                                     L"alert:Разблокировка БД завершена", L"unlocked:" + base.Path(),
                                     L"journal: Разблокировка БД завершена"}));
}

TEST_F(Operations, LockRefusedByTheClientSaysSoAndChangesNothing) {
    login.password = L"неверный";
    EXPECT_FALSE(LockBase(client, login, report));
    EXPECT_FALSE(Locked());
    EXPECT_EQ(report.events.back(), L"journal: Блокировка БД не выполнена: файл 1Cv8.CDN не появился");
    EXPECT_EQ(std::count(report.events.begin(), report.events.end(), L"locked:" + base.Path()), 0);
}

TEST_F(Operations, DumpGivesItsFileAndTheClientsLogInOnePiece) {
    const DumpOutcome dump = DumpBase(client, login, archive.Path(), report);
    EXPECT_TRUE(dump.made);
    EXPECT_EQ(dump.file.rfind(archive.Path() + L"\\", 0), 0u);
    EXPECT_TRUE(e2e::PathExists(dump.file));
    EXPECT_EQ(report.lines, (std::vector<std::wstring>{L" Начало выгрузки информационной базы",
                                                       L" Выгрузка информационной базы успешно завершена"}));
    EXPECT_EQ(report.events.back(), L"lines:2");
}

TEST_F(Operations, ClientThatCannotStartIsReportedThenRaised) {
    client.clientExe = base / L"нет\\1cv8.exe";
    try {
        LaunchBase(client, login, L"enterprise", report);
        ADD_FAILURE() << "no error";
    } catch (const ClientStartError& e) {
        EXPECT_EQ(report.events.back(), L"journal: " + e.Message());
        EXPECT_NE(e.Code(), 0u);
    }
    EXPECT_EQ(report.events.front(), L"hide");
    EXPECT_NE(std::find(report.events.begin(), report.events.end(), L"show"), report.events.end());
}

} // namespace
