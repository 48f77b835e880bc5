// The unattended backup's steps on the recording report, with the stand-in client on a stand-in
// base: what it runs, what it writes in its journal, and the exit code each failure gives.
#include <gtest/gtest.h>

#include <algorithm>

#include "Paths.h"
#include "RecordingReport.h"
#include "ops/Backup.h"

namespace {

// GoogleTest builds a new fixture for each test, so a test starts with its own temporary folders
// and an empty report. Members are initialised in the order declared: base and archive must stay
// above plan, which reads their paths.
class BackupRun : public ::testing::Test {
protected:
    // The user, password and permission code written here are the ones client and plan carry;
    // change them together, or the login no longer matches.
    BackupRun() {
        e2e::WriteFileUtf8(base / L"1Cv8.1CD",
                           "Brief=Test\r\nVersion=1.0\r\nPermissionCode=code\r\nUser=Админ\tпароль\r\n");
    }
    // Matches a whole entry, not a part. The recorder puts no space after "journal:", so the line
    // passed in brings its own leading space, as in " Блокировка БД завершена".
    bool Journaled(const std::wstring& line) const {
        return std::find(report.events.begin(), report.events.end(), L"journal:" + line) != report.events.end();
    }
    // Gives bare file names, so a caller joins them to archive before using them. No match yields
    // an empty list, and that handle must not reach FindClose.
    std::vector<std::wstring> Dumps() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        HANDLE find = ::FindFirstFileW((archive / L"*.dt").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        // FindFirstFileW has already filled data with the first match, so it is stored before the
        // next one is asked for.
        do names.push_back(data.cFileName);
        while (::FindNextFileW(find, &data));
        ::FindClose(find);
        return names;
    }

    e2e::TempFolder base{L"bdbackup База"};
    e2e::TempFolder archive{L"bdbackup Архив"};
    ClientSetup client{e2e::WindowsPathOfUnix(BD_STANDIN_DIR "/1cv8.exe"), L"code", 60000};
    BackupPlan plan{{base.Path(), L"Админ", L"пароль"}, archive.Path(), true, 0};
    RecordingReport report;
};

TEST_F(BackupRun, LocksDumpsUnlocksAndSaysSoFromFirstLineToLast) {
    EXPECT_EQ(RunBackup(client, plan, report), BackupExit::Done);
    EXPECT_EQ(report.events.front(),
              L"journal: Резервное копирование базы " + base.Path() + L" в папку " + archive.Path());
    EXPECT_EQ(report.events.back(), L"journal: Резервное копирование завершено");
    EXPECT_TRUE(Journaled(L" Блокировка БД завершена"));
    EXPECT_TRUE(Journaled(L" Разблокировка БД завершена"));
    // A missing marker alone would also fit a base that was never locked; the two journal lines
    // checked above rule that out.
    EXPECT_FALSE(e2e::PathExists(base / L"1Cv8.CDN")) << "unlocked at the end";
    EXPECT_EQ(Dumps().size(), 1u);
}

TEST_F(BackupRun, EachFailureItsExitCodeAndTheBaseLeftAsItWas) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and can only
        // change what they are handed.
        void (*spoil)(ClientSetup&, BackupPlan&);
        BackupExit exit;
    } cases[] = {
        {"no client", [](ClientSetup& c, BackupPlan&) { c.clientExe += L".нет"; }, BackupExit::ClientNotStarted},
        {"wrong password", [](ClientSetup&, BackupPlan& p) { p.login.password = L"неверный"; }, BackupExit::NotLocked},
        {"no infobase", [](ClientSetup&, BackupPlan& p) { p.login.folder += L"\\нет"; }, BackupExit::NoInfobase},
    };
    for (const auto& c : cases) {
        // Each case spoils fresh copies, so the wrong password of one does not carry over into the
        // next.
        ClientSetup spoiltClient = client;
        BackupPlan spoiltPlan = plan;
        c.spoil(spoiltClient, spoiltPlan);
        // The report is shared by the cases; without this, back() could find the closing line of
        // the case before.
        report.events.clear();
        EXPECT_EQ(RunBackup(spoiltClient, spoiltPlan, report), c.exit) << c.name;
        EXPECT_EQ(report.events.back(), L"journal:" + BackupEndLine(c.exit)) << c.name;
        EXPECT_FALSE(e2e::PathExists(base / L"1Cv8.CDN")) << c.name;
        EXPECT_TRUE(Dumps().empty()) << c.name << ": nothing dumped after a failed step";
    }
}

// Only a load that ran and failed calls a dump bad: when the scratch base cannot be made, the
// dump keeps its name, Keep removes nothing, and the code says where the fault is.
TEST_F(BackupRun, TrialThatCannotBeSetUpLeavesTheDumpUncheckedUnderItsName) {
    struct Case {
        const char* name;
        std::wstring verifyFolder;
        const wchar_t* createFails; // the stand-in's CREATEINFOBASE fails with this text
    } cases[] = {
        {"scratch folder cannot be made", archive / L"нет такой папки", nullptr},
        {"CREATEINFOBASE fails", L"", L"Недостаточно места на диске"},
    };
    for (const auto& c : cases) {
        // The archive is shared too: the dump kept by the first case would make the count below 2
        // in the second.
        for (const std::wstring& dump : Dumps()) ::DeleteFileW((archive / dump).c_str());
        BackupPlan trial = plan;
        trial.verify = ops::Verify::Restore;
        trial.verifyFolder = c.verifyFolder;
        // The variable belongs to the whole process, so it is cleared before the first check: a
        // failing ASSERT_EQ leaves the test at once and would otherwise hand the setting to later
        // tests.
        if (c.createFails) ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_CREATE_FAILS", c.createFails);
        report.events.clear();
        const BackupExit exit = RunBackup(client, trial, report);
        ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_CREATE_FAILS", nullptr);
        EXPECT_EQ(exit, BackupExit::NoArchive) << c.name;
        EXPECT_TRUE(Journaled(L" Выгрузка не проверена: пробная база не создана")) << c.name;
        const std::vector<std::wstring> dumps = Dumps();
        // An assertion that stops the test, because the next line indexes dumps[0].
        ASSERT_EQ(dumps.size(), 1u) << c.name;
        EXPECT_EQ(dumps[0].find(L"не загружается"), std::wstring::npos) << c.name << ": renamed without a load";
    }
    // Events are cleared at the start of each case, so after the loop they are those of the last
    // one, the failing CREATEINFOBASE.
    EXPECT_TRUE(Journaled(L" Пробная база не создана: клиент завершился с кодом 1"));
}

} // namespace
