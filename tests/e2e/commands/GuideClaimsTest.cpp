// What the guide tells the administrator of a night that goes wrong, as the program does it: a
// configuration without the lock handler, and where the log of a run stopped early goes, each of
// its lines with its time stamp.
#include <gtest/gtest.h>

#include <cwctype>

#include "BackupRun.h"

using namespace e2e;

namespace {

// "24.12.2026 02:00:01 ..." in the short formats of the prefix: a digit first and the message
// after the time; JournalMessage cuts the same stamp.
bool Stamped(const std::wstring& line) {
    return !line.empty() && std::iswdigit(line.front()) && line.find(L':') != std::wstring::npos &&
           line.find(L' ') != std::wstring::npos;
}

std::vector<std::wstring> Lines(const std::wstring& file) { return TextLines(file); }

// The configuration ignores /C: the client opens for a user and waits for one; only Timeout ends
// it, and the run says so with 9, not with the lock's 10.
TEST_F(Backup, ConfigurationWithoutTheLockHandlerEndsAtTheTimeoutWithNine) {
    Controls("NoHandlers=1\r\n");
    EXPECT_EQ(Run(Ini("Timeout=0.05\r\n")), std::optional<DWORD>(9));
    EXPECT_FALSE(standin::IsLocked(base));
    const StandinRecord record = Record();
    EXPECT_EQ(record.started.size(), 1u) << "nothing runs after the stopped lock";
    EXPECT_TRUE(record.finished.empty()) << "the client ended by itself";
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Клиент 1С:Предприятия не завершился за 3 с и был остановлен"));
    EXPECT_FALSE(HasStarting(log, L" Блокировка БД не выполнена"));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 9)");
}

struct EarlyStop {
    const char* name;
    DWORD exit;
    bool withPassword;
    const char* archiveUnder; // ArchiveFolder below this name in the work folder
    bool blockArchive;         // a file where the archive's parent folder would be
};

void PrintTo(const EarlyStop& c, std::ostream* out) { *out << c.name; }

class RunStoppedEarly : public Backup, public ::testing::WithParamInterface<EarlyStop> {};

// A first run that stops before the archive folder is made (codes 2-5), or cannot make it (7),
// writes beside the settings file; each line of that log has its time stamp.
TEST_P(RunStoppedEarly, LogsBesideTheSettingsEachLineStamped) {
    const EarlyStop& c = GetParam();
    if (c.blockArchive) WriteFileUtf8(work / L"Архив", "не папка");
    EXPECT_EQ(Run(Ini("", c.withPassword)), std::optional<DWORD>(c.exit));
    EXPECT_FALSE(PathExists(archive + L"\\bdadmin81-backup.log"));
    const std::vector<std::wstring> lines = Lines(work / L"bdadmin81-backup.log");
    ASSERT_FALSE(lines.empty());
    for (const std::wstring& line : lines) EXPECT_TRUE(Stamped(line)) << base::WideToUtf8(line);
    EXPECT_EQ(Log(work / L"bdadmin81-backup.log").back(),
              L" Резервное копирование не выполнено (код " + std::to_wstring(c.exit) + L")");
}

INSTANTIATE_TEST_SUITE_P(Codes, RunStoppedEarly,
                         ::testing::Values(EarlyStop{"NoPasswordYet", 3, false, "", false},
                                           EarlyStop{"ArchiveFolderCannotBeMade", 7, true, "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

bool HasOut(const RecordedRun& run) {
    return std::any_of(run.args.begin(), run.args.end(), [](const std::wstring& a) { return a.rfind(L"/Out", 0) == 0; });
}

bool Unlocks(const RecordedRun& run) {
    return std::find(run.args.begin(), run.args.end(), L"РазрешитьРаботуПользователей") != run.args.end();
}

// Of the unlock's two runs only the second, the one waited for, has /Out: the first one's log is
// read by nobody.
TEST_F(Backup, OnlyTheSecondOfTheUnlocksTwoRunsHasOut) {
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    std::vector<RecordedRun> unlocks;
    for (const RecordedRun& r : Record().finished)
        if (Unlocks(r)) unlocks.push_back(r);
    ASSERT_EQ(unlocks.size(), 2u);
    std::sort(unlocks.begin(), unlocks.end(), [](const RecordedRun& a, const RecordedRun& b) { return a.start < b.start; });
    EXPECT_FALSE(HasOut(unlocks[0]));
    EXPECT_TRUE(HasOut(unlocks[1]));
}

// A changed 1C password, met by a client that refuses at once: the lock is not set, code 10, and
// the client's own words are in the log; nothing else runs.
TEST_F(Backup, ChangedPasswordRefusedByTheClientEndsWithTen) {
    standin::Save(base, {L"Бухгалтерия", L"1.6", L"ШифрДопускаБД", {{kUser, L"новый пароль"}}});
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(10));
    EXPECT_FALSE(standin::IsLocked(base));
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(HasStarting(log, L" Клиент 1С:Предприятия завершился с кодом ошибки "));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::wstring& l) { return l.find(L"Идентификация пользователя не выполнена") != std::wstring::npos; }));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 10)");
}

} // namespace
