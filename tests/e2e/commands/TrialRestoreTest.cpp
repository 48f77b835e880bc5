// Every dump proven loadable: the nightly run with Verify=restore loads its dump into a scratch
// base once the base is unlocked; a dump that does not load never passes for a good one.
#include <gtest/gtest.h>

#include "BackupRun.h"

using namespace e2e;

namespace {

bool AnyStartsWith(const std::vector<std::wstring>& names, const std::wstring& head) {
    return std::any_of(names.begin(), names.end(), [&](const std::wstring& n) { return n.rfind(head, 0) == 0; });
}

TEST_F(Backup, VerifyRestoreLoadsTheDumpIntoAScratchBaseAfterTheUnlock) {
    EXPECT_EQ(Run(Ini("Verify=restore\r\n")), std::optional<DWORD>(0));
    const StandinRecord record = Record();
    ASSERT_EQ(Kinds(record), (std::vector<std::wstring>{L"lock", L"dump", L"unlock", L"unlock", L"create", L"restore"}));
    const std::wstring dump = archive + L"\\" + DumpName(DaysAgo(0));
    const RecordedRun& create = record.finished[4];
    const RecordedRun& restore = record.finished[5];
    ASSERT_EQ(create.args.size(), 3u);
    const std::wstring scratch = create.args[1].substr(5);
    EXPECT_EQ(create.args[1].substr(0, 5), L"File=");
    EXPECT_EQ(scratch.rfind(archive + L"\\bdadmin81-проверка ", 0), 0u) << base::WideToUtf8(scratch);
    EXPECT_EQ(create.args[2].rfind(L"/Out", 0), 0u);
    EXPECT_EQ(create.args[2].find(scratch), std::wstring::npos) << "the client's log is not the scratch base's";
    ASSERT_EQ(restore.args.size(), 6u);
    EXPECT_EQ(std::vector<std::wstring>(restore.args.begin(), restore.args.end() - 1),
              (std::vector<std::wstring>{L"config", L"/F", scratch, L"/RestoreIB",
                                         dump.substr(0, dump.size() - 3) + L" (проверяется).dt"}))
        << "no user: the new base has none; the dump under its checking name";
    EXPECT_GT(ReadFileBytes(dump).size(), 0u) << "the dump's name once it loaded";
    EXPECT_EQ(restore.args[5].rfind(L"/Out", 0), 0u);
    EXPECT_NE(restore.args[5], create.args[2]) << "each run its own log";
    EXPECT_EQ(create.cwd, ClientFolder());
    EXPECT_EQ(restore.cwd, ClientFolder());
    EXPECT_FALSE(PathExists(scratch)) << "the scratch base stays";
    EXPECT_FALSE(standin::IsLocked(base));
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Загрузка информационной базы успешно завершена"));
    EXPECT_TRUE(Has(log, L" Пробная база: конфигурация «Бухгалтерия», версия 1.6")) << "read through the connector";
    EXPECT_TRUE(Has(log, L" Выгрузка загружается"));
    EXPECT_EQ(log.back(), L" Резервное копирование завершено");
}

TEST_F(Backup, DumpThatDoesNotLoadIsRenamedAndNothingOldIsRemoved) {
    MakeArchive();
    const std::wstring yesterday = archive + L"\\" + DumpName(DaysAgo(1));
    WriteFileUtf8(yesterday, "вчерашняя выгрузка");
    // The client says it wrote the dump whole; the file lacks its end, as a full disk leaves it.
    Controls("CutDump=1\r\n");
    const std::wstring dump = archive + L"\\" + DumpName(DaysAgo(0));
    EXPECT_EQ(Run(Ini("Verify=restore\r\nKeep=1\r\n")), std::optional<DWORD>(14));
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(PathExists(dump)) << "a dump that does not load keeps the dump's name";
    EXPECT_TRUE(PathExists(yesterday)) << "Keep removed a good dump after a bad one";
    const auto names = NamesIn(archive);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::wstring& n) {
        return n.size() > 20 && n.substr(n.size() - 20) == L" (не загружается).dt";
    }));
    EXPECT_FALSE(AnyStartsWith(names, L"bdadmin81-проверка")) << "the scratch base stays";
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(HasStarting(log, L" Ошибка формата потока"));
    EXPECT_TRUE(Has(log, L" Выгрузка не загружается: клиент завершился с кодом 1"));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 14)");
}

TEST_F(Backup, RestoreThatHangsIsEndedAndTheScratchBaseStillRemoved) {
    Controls("RestoreDelayMs=600000\r\n");
    EXPECT_EQ(Run(Ini("Verify=restore\r\nTimeout=0.05\r\n")), std::optional<DWORD>(9));
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(AnyStartsWith(NamesIn(archive), L"bdadmin81-проверка"));
    EXPECT_FALSE(PathExists(archive + L"\\" + DumpName(DaysAgo(0)))) << "not proven: it takes no dump's name";
    const auto names = NamesIn(archive);
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::wstring& n) {
                  return n.size() > 18 && n.substr(n.size() - 18) == L" (не проверена).dt";
              }), 1) << "kept under a name that says it was not checked";
    EXPECT_EQ(Log().back(), L" Резервное копирование не выполнено (код 9)");
}

TEST_F(Backup, VerifyFolderThatCannotBeMadeIsAClearErrorBeforeAnyClientRuns) {
    MakeArchive();
    WriteFileUtf8(work / L"файл", "не папка");
    EXPECT_EQ(Run(Ini("Verify=restore\r\nVerifyFolder=" + base::WideToUtf8(work / L"файл\\пробная") + "\r\n")),
              std::optional<DWORD>(7));
    EXPECT_TRUE(Record().started.empty());
    const std::vector<std::wstring> log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].rfind(L" Не удалось создать папку пробной загрузки " + work / L"файл\\пробная", 0), 0u);
}

TEST_F(Backup, VerifyCommandLoadsAnyDumpAndCatchesACutOne) {
    ASSERT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    const std::wstring good = archive + L"\\" + DumpName(DaysAgo(0));
    const std::string bytes = ReadFileBytes(good);
    const std::wstring cut = work / L"принесённая выгрузка.dt";
    WriteFileUtf8(cut, bytes.substr(0, bytes.size() - 8));
    const size_t runsBefore = Record().finished.size();

    EXPECT_EQ(RunWith(Ini(""), L"/verify \"" + good + L"\" \"" + settings + L"\""), std::optional<DWORD>(0));
    EXPECT_EQ(Log().back(), L" Проверка выгрузки завершена: выгрузка загружается");
    EXPECT_EQ(Printed().back(), L" Проверка выгрузки завершена: выгрузка загружается") << "the console too";
    EXPECT_EQ(RunWith(Ini(""), L"/verify \"" + cut + L"\" \"" + settings + L"\""), std::optional<DWORD>(14));
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(HasStarting(log, L" Ошибка формата потока"));
    EXPECT_EQ(log.back(), L" Проверка выгрузки не выполнена (код 14)");
    EXPECT_EQ(ReadFileBytes(cut), bytes.substr(0, bytes.size() - 8)) << "a file brought in is the admin's: left as it is";
    std::vector<std::wstring> kinds = Kinds(Record());
    kinds.erase(kinds.begin(), kinds.begin() + static_cast<long>(runsBefore));
    EXPECT_EQ(kinds, (std::vector<std::wstring>{L"create", L"restore", L"create", L"restore"})) << "no lock, no dump";
    EXPECT_FALSE(AnyStartsWith(NamesIn(archive), L"bdadmin81-проверка"));
}

// A power cut while the dump loads leaves a full-size copy of the base: the next night's trial
// finds it by its seal and removes it.
TEST_F(Backup, ScratchBaseLeftByACutMidLoadIsRemovedByTheNextNight) {
    Controls("RestoreDelayMs=600000\r\n");
    std::wstring left;
    ASSERT_TRUE(CutNight(Ini("Verify=restore\r\n"), [&] { return Record().started.size() >= 6; }))
        << "the load never began";
    for (const std::wstring& name : NamesIn(archive))
        if (name.rfind(L"bdadmin81-проверка ", 0) == 0) left = archive + L"\\" + name;
    ASSERT_FALSE(left.empty()) << "the cut left no scratch base";
    ASSERT_TRUE(PathExists(left + L"\\1Cv8.1CD"));

    Controls("");
    EXPECT_EQ(Run(Ini("Verify=restore\r\n")), std::optional<DWORD>(0));
    EXPECT_FALSE(PathExists(left));
    EXPECT_FALSE(AnyStartsWith(NamesIn(archive), L"bdadmin81-проверка"));
    EXPECT_TRUE(Has(Log(), L" Удалена пробная база прерванного запуска " + left));
}

// Only a load that ran and failed calls a dump bad: a scratch base the client cannot create
// leaves the dump marked unchecked, never «не загружается», Keep removes nothing, and neither
// /backup nor /verify says 14.
TEST_F(Backup, ScratchBaseTheClientCannotCreateLeavesTheDumpUnchecked) {
    MakeArchive();
    const std::wstring yesterday = archive + L"\\" + DumpName(DaysAgo(1));
    WriteFileUtf8(yesterday, "вчерашняя выгрузка");
    environment = {{L"BDADMIN_STANDIN_CREATE_FAILS", L"Недостаточно места на диске"}};
    const std::wstring dump = archive + L"\\" + DumpName(DaysAgo(0));
    EXPECT_EQ(Run(Ini("Verify=restore\r\nKeep=1\r\n")), std::optional<DWORD>(7));
    EXPECT_FALSE(PathExists(dump)) << "an unproven dump under the dump's name";
    std::wstring unchecked;
    for (const std::wstring& name : NamesIn(archive)) {
        EXPECT_EQ(name.find(L"(не загружается)"), std::wstring::npos) << "marked bad without a load";
        if (name.find(L"(не проверена).dt") != std::wstring::npos) unchecked = archive + L"\\" + name;
    }
    ASSERT_FALSE(unchecked.empty()) << "the dump is gone";
    EXPECT_TRUE(PathExists(yesterday));
    std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Недостаточно места на диске"));
    EXPECT_TRUE(Has(log, L" Выгрузка не проверена: пробная база не создана"));
    EXPECT_FALSE(HasStarting(log, L" Выгрузка не загружается"));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 7)");

    EXPECT_EQ(RunWith(Ini(""), L"/verify \"" + unchecked + L"\" \"" + settings + L"\""), std::optional<DWORD>(7));
    log = Log();
    EXPECT_EQ(log[log.size() - 2], L" Выгрузка не проверена: пробная база не создана");
    EXPECT_EQ(log.back(), L" Проверка выгрузки не выполнена (код 7)");
    EXPECT_FALSE(AnyStartsWith(NamesIn(archive), L"bdadmin81-проверка"));
}

} // namespace
