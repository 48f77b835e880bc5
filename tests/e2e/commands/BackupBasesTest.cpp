// One nightly task for every base of the settings file: [Backup <name>] sections over the shared
// [Backup], run one after another; a base that fails costs the next one nothing.
#include <gtest/gtest.h>

#include "BackupRun.h"
#include "WineDrive.h"

using namespace e2e;

namespace {

// Puts a second infobase and its archive folder beside those of Backup and builds the settings
// text from pieces. Order matters when they are joined: a section runs until the next header, so
// Client() and Shared() come first and a Section() for each base follows.
class Bases : public Backup {
protected:
    Bases() {
        MakeFolder(store);
        // The user and password are the ones Shared() writes, so the single [Backup] section
        // serves this base too.
        standin::Save(store, {L"Склад", L"2.0", L"ШифрДопускаБД", {{kUser, kPassword}}});
    }
    std::string Client() const {
        return "[Client]\r\nClientExe=" + base::WideToUtf8(WindowsPathOfUnix(STANDIN_CLIENT_UNIX)) + "\r\n";
    }
    // Ends inside the [Backup] section: a key appended straight after this text still belongs to
    // it, which the InfobaseInTheSharedSection case uses.
    std::string Shared() const {
        return "[Backup]\r\nUser=" + base::WideToUtf8(kUser) + "\r\nPassword=" + ProtectedPassword(kPassword) +
               "\r\nKeep=3\r\n";
    }
    static std::string Section(const std::wstring& name, const std::wstring& infobase, const std::wstring& folder) {
        return "[Backup " + base::WideToUtf8(name) + "]\r\nInfobase=" + base::WideToUtf8(infobase) +
               "\r\nArchiveFolder=" + base::WideToUtf8(folder) + "\r\n";
    }
    // «Бухгалтерия» stands first, and the tests lean on that: it is the earlier failure, and its
    // client runs come before the store's.
    std::string TwoBases() const {
        return Client() + Shared() + Section(L"Бухгалтерия", base, archive) + Section(L"Склад", store, storeArchive);
    }
    std::vector<std::wstring> StoreLog() const { return Log(storeArchive + L"\\bdadmin81-backup.log"); }

    const std::wstring store = work / L"База склада";
    const std::wstring storeArchive = work / L"Архив\\Склад";
};

TEST_F(Bases, EveryBaseOfTheFileInItsOrderEachIntoItsOwnFolder) {
    EXPECT_EQ(Run(TwoBases()), std::optional<DWORD>(0));
    EXPECT_GT(ReadFileBytes(archive + L"\\" + DumpName(DaysAgo(0))).size(), 0u);
    EXPECT_GT(ReadFileBytes(storeArchive + L"\\" + DumpName(DaysAgo(0))).size(), 0u);
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(standin::IsLocked(store));
    const StandinRecord record = Record();
    // Four client runs for each base, the lock, the dump and the unlock's two, make 2 × 4 = 8.
    // ASSERT stops the test on another count, as front() and back() below need a record that is
    // not empty.
    ASSERT_EQ(record.finished.size(), 8u);
    EXPECT_EQ(BaseOf(record.finished.front()), base) << "in file order";
    EXPECT_EQ(BaseOf(record.finished.back()), store);
    EXPECT_EQ(Log().front(), L" База «Бухгалтерия»");
    EXPECT_EQ(StoreLog().front(), L" База «Склад»");
    EXPECT_EQ(StoreLog().back(), L" Резервное копирование завершено");
    const std::vector<std::wstring> printed = Printed();
    EXPECT_TRUE(Has(printed, L" Итог: база «Бухгалтерия»: Резервное копирование завершено; выгрузка " + archive + L"\\" +
                                 DumpName(DaysAgo(0))));
    EXPECT_TRUE(Has(printed, L" Итог: база «Склад»: Резервное копирование завершено; выгрузка " + storeArchive +
                                 L"\\" + DumpName(DaysAgo(0))));
}

TEST_F(Bases, BaseThatFailsCostsTheNextOneNothingAndGivesItsCode) {
    ::DeleteFileW(standin::InfobaseFile(base).c_str());
    // The first base gives 6 and the second 0; the later success does not hide the failure.
    EXPECT_EQ(Run(TwoBases()), std::optional<DWORD>(6));
    EXPECT_GT(ReadFileBytes(storeArchive + L"\\" + DumpName(DaysAgo(0))).size(), 0u) << "the second base went on";
    EXPECT_EQ(Log().back(), L" Резервное копирование не выполнено (код 6)");
    const std::vector<std::wstring> printed = Printed();
    EXPECT_TRUE(Has(printed, L" Итог: база «Бухгалтерия»: Резервное копирование не выполнено (код 6)"));
    EXPECT_TRUE(HasStarting(printed, L" Итог: база «Склад»: Резервное копирование завершено; выгрузка "));
    EXPECT_EQ(printed.back(), L" Код завершения 6 — первой неудачной базы «Бухгалтерия»");
}

// A base left locked outweighs an earlier base's failure: the Task Scheduler's result must say
// that users are locked out, not that a base was missing.
TEST_F(Bases, BaseLeftLockedGivesTheNightTwelveWhateverFailedFirst) {
    ::DeleteFileW(standin::InfobaseFile(base).c_str());
    // The store's own permission code is not the one the tool knows: its lock takes, its unlock does not.
    standin::Save(store, {L"Склад", L"2.0", L"ДругойШифр", {{kUser, kPassword}}});
    // The bases end with 6 and then 12. By the first failure alone the result would be 6.
    EXPECT_EQ(Run(TwoBases()), std::optional<DWORD>(12));
    EXPECT_TRUE(standin::IsLocked(store));
    EXPECT_EQ(Log().back(), L" Резервное копирование не выполнено (код 6)");
    EXPECT_EQ(StoreLog().back(), L" Резервное копирование не выполнено (код 12)");
    const std::vector<std::wstring> printed = Printed();
    EXPECT_TRUE(Has(printed, L" Итог: база «Бухгалтерия»: Резервное копирование не выполнено (код 6)"));
    EXPECT_TRUE(Has(printed, L" Итог: база «Склад»: Резервное копирование не выполнено (код 12)"));
    EXPECT_EQ(printed.back(), L" Код завершения 12 — база «Склад» осталась заблокированной");
}

// Only what the folders are tells these two apart: one folder through a second drive letter (on
// Windows an 8.3 short name does the same).
TEST_F(Bases, OneBaseUnderAnotherDriveLetterIsRefusedBeforeAnyClientRuns) {
    // The drive letter lasts as long as this object, so the object has to outlive the run.
    const WineDrive y{L'Y', work.Path()};
    if (!y.Made()) GTEST_SKIP() << "no second drive letter here";
    // The two Infobase values differ as text yet lead to one folder. The archive folders differ,
    // which leaves the base as the one ground for refusal.
    EXPECT_EQ(Run(Client() + Shared() + Section(L"А", base, archive) + Section(L"Б", y / FileNameOf(base), storeArchive)),
              std::optional<DWORD>(2));
    EXPECT_TRUE(Record().started.empty()) << "a client was run";
    EXPECT_FALSE(standin::IsLocked(base));
    const std::vector<std::wstring> printed = Printed();
    ASSERT_GE(printed.size(), 2u);
    EXPECT_NE(printed[printed.size() - 2].find(L"у баз [Backup А] и [Backup Б] одна и та же база"), std::wstring::npos)
        << base::WideToUtf8(printed[printed.size() - 2]);
}

TEST_F(Bases, BaseSwitchChoosesTheBasesToRun) {
    // The switch says «склад», the section «Склад»: letter case does not matter, in Cyrillic
    // either.
    EXPECT_EQ(RunWith(TwoBases(), L"/backup \"" + settings + L"\" /base склад"), std::optional<DWORD>(0));
    for (const RecordedRun& r : Record().finished) EXPECT_EQ(BaseOf(r), store);
    EXPECT_FALSE(PathExists(archive + L"\\" + DumpName(DaysAgo(0))));
    EXPECT_EQ(RunWith(TwoBases(), L"/backup \"" + settings + L"\" /base Касса"), std::optional<DWORD>(2));
    EXPECT_TRUE(HasStarting(Printed(), L" Ошибка в файле настроек \"" + settings + L"\": нет раздела [Backup Касса]"));
}

// name picks the settings text in the test's body and also ends the test's name, so it may hold
// just letters, digits and underscores; says is a part of the expected message.
struct Fault {
    const char* name;
    const wchar_t* says;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Fault's namespace;
// without it a failure would show the struct's raw bytes.
void PrintTo(const Fault& f, std::ostream* out) { *out << f.name; }

class BasesRefused : public Bases, public ::testing::WithParamInterface<Fault> {};

// Each before any client runs: a night half done by a file that is wrong helps nobody.
TEST_P(BasesRefused, BeforeAnyClientRunsNamingTheLine) {
    // A std::string makes the comparisons below go by text, not by pointer. A new Fault needs its
    // own branch here: with none, the settings would hold no base section.
    const std::string name = GetParam().name;
    std::string ini = Client() + Shared();
    if (name == "SameInfobase") ini += Section(L"А", base, archive) + Section(L"Б", base, storeArchive);
    // This case and the one above share one thing each, folder or base, and keep the other apart,
    // so that a single rule is tested.
    if (name == "SameArchiveFolder") ini += Section(L"А", base, archive) + Section(L"Б", store, archive);
    if (name == "EmptyName") ini += "[Backup \"\"]\r\nInfobase=x\r\n";
    // Different bases and folders under names that differ by case alone: they count as one name.
    if (name == "NameTwice") ini += Section(L"Склад", store, storeArchive) + Section(L"склад", base, archive);
    if (name == "InfobaseInTheSharedSection")
        ini = Client() + Shared() + "Infobase=" + base::WideToUtf8(base) + "\r\n" + Section(L"Склад", store, storeArchive);
    EXPECT_EQ(Run(ini), std::optional<DWORD>(2));
    EXPECT_TRUE(Record().started.empty()) << "a client was run";
    const std::vector<std::wstring> printed = Printed();
    ASSERT_GE(printed.size(), 2u);
    EXPECT_NE(printed[printed.size() - 2].find(L", строка "), std::wstring::npos) << base::WideToUtf8(printed[printed.size() - 2]);
    EXPECT_NE(printed[printed.size() - 2].find(GetParam().says), std::wstring::npos)
        << base::WideToUtf8(printed[printed.size() - 2]);
}

// The lambda gives each test the end of its name, as in
// Settings/BasesRefused.BeforeAnyClientRunsNamingTheLine/SameInfobase; two faults may not share a
// name.
INSTANTIATE_TEST_SUITE_P(
    Settings, BasesRefused,
    ::testing::Values(Fault{"SameInfobase", L"одна и та же база"}, Fault{"SameArchiveFolder", L"одна и та же папка архива"},
                      Fault{"EmptyName", L"пустое имя базы"}, Fault{"NameTwice", L"задан повторно"},
                      Fault{"InfobaseInTheSharedSection", L"Infobase задаётся в разделе своей базы"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
