// The nightly run under the faults of real nights: a run cut short mid-dump, a client that says
// it failed, a lock someone else set, a permission code that does not fit, another operation
// holding the base. No run reports success for a failure, no lock of ours stays, no dump that did
// not come off carries the dump's name.
#include <gtest/gtest.h>

#include "BackupRun.h"
#include "WineDrive.h"

using namespace e2e;

namespace {

std::wstring GuardFile(const std::wstring& base) { return base + L"\\bdadmin81-busy.lock"; }
std::wstring LockRecordFile(const std::wstring& base) { return base + L"\\bdadmin81-backup-lock.txt"; }

// The files of the archive whose names end so.
std::vector<std::wstring> FilesEndingWith(const std::wstring& folder, const std::wstring& tail) {
    std::vector<std::wstring> found;
    for (const std::wstring& name : NamesIn(folder))
        if (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            found.push_back(folder + L"\\" + name);
    return found;
}

TEST_F(Backup, RunCutShortMidDumpIsMendedByTheNextRun) {
    Controls("DumpDelayMs=600000\r\n");
    ASSERT_TRUE(CutNight(Ini(""), [&] { return Record().started.size() >= 2; })) << "the dump never began";
    ASSERT_TRUE(standin::IsLocked(base));
    EXPECT_TRUE(PathExists(LockRecordFile(base)));
    EXPECT_FALSE(PathExists(GuardFile(base))) << "the guard goes with its process";
    // What the client had written of the dump when it was cut short.
    const std::wstring today = archive + L"\\" + DumpName(DaysAgo(0));
    const std::wstring working = today.substr(0, today.size() - 3) + L" (выгружается).dt";
    WriteFileUtf8(working, "половина выгрузки");

    Controls("");
    EXPECT_EQ(Run(Ini("Keep=1\r\n")), std::optional<DWORD>(0));
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(PathExists(LockRecordFile(base)));
    EXPECT_FALSE(PathExists(working));
    EXPECT_GT(ReadFileBytes(today).size(), 0u);
    const auto unfinished = FilesEndingWith(archive, L"(не завершена).dt");
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(ReadFileBytes(unfinished[0]), "половина выгрузки") << "kept, never deleted, also past Keep";
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(HasStarting(log, L" Блокировку базы оставил прежний запуск резервного копирования: "));
    EXPECT_TRUE(Has(log, L" Выгрузка прерванного запуска " + working + L" сохранена как " + unfinished[0]));
    EXPECT_EQ(log.back(), L" Резервное копирование завершено");
    // Locked by the earlier run: this one does not lock again, dumps with the code, unlocks.
    EXPECT_EQ(Kinds(Record()).back(), L"unlock");
}

// A whole dump takes its name only once its trial loaded it: a run cut during the trial leaves it
// under its checking name, and the next run keeps it aside as unchecked, out of Keep's count.
TEST_F(Backup, RunCutShortDuringTheTrialLeavesNoDumpUnderTheDumpsName) {
    Controls("RestoreDelayMs=600000\r\n");
    // Lock, dump, the unlock's two runs and the scratch base made: the restore is on.
    ASSERT_TRUE(CutNight(Ini("Verify=restore\r\n"),
                         [&] { return Record().started.size() >= 6 && Kinds(Record()).back() == L"create"; }, 500))
        << "the trial never began";
    const std::wstring today = archive + L"\\" + DumpName(DaysAgo(0));
    const std::wstring checking = today.substr(0, today.size() - 3) + L" (проверяется).dt";
    EXPECT_FALSE(PathExists(today));
    ASSERT_TRUE(PathExists(checking));
    const std::string whole = ReadFileBytes(checking);

    // The next night's dump of the same day is a plain one and removes all it may.
    Controls("");
    EXPECT_EQ(Run(Ini("Keep=1\r\n")), std::optional<DWORD>(0));
    const auto unchecked = FilesEndingWith(archive, L"(не проверена).dt");
    ASSERT_EQ(unchecked.size(), 1u);
    EXPECT_EQ(ReadFileBytes(unchecked[0]), whole) << "kept past Keep, never counted";
    EXPECT_FALSE(PathExists(checking));
    EXPECT_GT(ReadFileBytes(today).size(), 0u);
    EXPECT_TRUE(Has(Log(), L" Выгрузку " + checking + L" прерванный запуск не успел проверить; она сохранена как " +
                               unchecked[0]));
    EXPECT_FALSE(HasStarting(Log(), L" Прежний файл выгрузки ")) << "moved aside as an earlier dump";
}

TEST_F(Backup, ClientThatSaysItFailedLeavesNoDumpUnderTheDumpsName) {
    MakeArchive();
    const std::wstring yesterday = archive + L"\\" + DumpName(DaysAgo(1));
    WriteFileUtf8(yesterday, "вчерашняя выгрузка");
    Controls("DumpFails=Недостаточно места на диске\r\n");
    EXPECT_EQ(Run(Ini("Keep=1\r\n")), std::optional<DWORD>(11));
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(PathExists(archive + L"\\" + DumpName(DaysAgo(0))));
    EXPECT_EQ(ReadFileBytes(yesterday), "вчерашняя выгрузка") << "Keep removed a good dump after a failed one";
    const auto unfinished = FilesEndingWith(archive, L"(не завершена).dt");
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(ReadFileBytes(unfinished[0]), "Stand-in infobase dump, cut short");
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Недостаточно места на диске")) << "the client's own reason";
    EXPECT_TRUE(Has(log, L" Клиент 1С:Предприятия завершился с кодом ошибки 1"));
    EXPECT_TRUE(Has(log, L" Незавершённая выгрузка сохранена как " + unfinished[0]));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 11)");
}

TEST_F(Backup, LockSomeoneElseSetStaysAndTheRunSaysSoWithFifteen) {
    standin::Lock(base, L"ШифрДопускаБД", L"Обновление конфигурации");
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(15));
    EXPECT_EQ(Kinds(Record()), (std::vector<std::wstring>{L"dump"}));
    EXPECT_TRUE(standin::IsLocked(base)) << "not ours to lift";
    EXPECT_GT(ReadFileBytes(archive + L"\\" + DumpName(DaysAgo(0))).size(), 0u);
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" База уже заблокирована: этот запуск её не блокирует и не разблокирует"));
    EXPECT_EQ(log.back(),
              L" Резервное копирование завершено, но база осталась заблокированной не этим запуском (код 15)");
}

TEST_F(Backup, WrongPermissionCodeLeavesTheBaseLockedGivesTwelveAndTheNextRunLiftsIt) {
    std::string ini = Ini("");
    const std::string client = "[Client]\r\n";
    ini.insert(ini.find(client) + client.size(), "PermissionCode=НеверныйШифр\r\n");
    EXPECT_EQ(Run(ini), std::optional<DWORD>(12));
    EXPECT_TRUE(standin::IsLocked(base));
    EXPECT_TRUE(PathExists(LockRecordFile(base))) << "the next run must know the lock for ours";
    std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Неудачи этого запуска: выгрузка не выполнена (код 11); разблокировка не выполнена "
                         L"(код 12)"));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 12)");

    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0)) << "the code mended, the lock is lifted";
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(PathExists(LockRecordFile(base)));
}

TEST_F(Backup, WrongPasswordOnTheLockGivesTheClientsReasonInTheLog) {
    EXPECT_EQ(Run(Ini("Password=" + ProtectedPassword(L"неверный") + "\r\n", false)), std::optional<DWORD>(10));
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(PathExists(LockRecordFile(base))) << "no lock, no record";
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Идентификация пользователя не выполнена"));
    EXPECT_TRUE(Has(log, L" Клиент 1С:Предприятия завершился с кодом ошибки 1"));
    EXPECT_TRUE(Has(log, L" Блокировка БД не выполнена: файл 1Cv8.CDN не появился"));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 10)");
}

TEST_F(Backup, BaseHeldByAnotherOperationRunsNothingAndGivesSixteen) {
    {
        // Held as the window holds it during an operation.
        base::UniqueFile held(::CreateFileW(GuardFile(base).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                            FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE,
                                            nullptr));
        ASSERT_TRUE(held);
        const std::string line = base::WideToUtf8(L"Окно bdadmin81: архивация (процесс 42)") + "\r\n";
        DWORD written = 0;
        ::WriteFile(held.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(16));
        EXPECT_TRUE(Record().started.empty()) << "a client was run";
        const std::vector<std::wstring> log = Log();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], L" База " + base + L" занята, этот запуск ничего не делает. Её держит: Окно "
                                                        L"bdadmin81: архивация (процесс 42)");
        EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 16)");
    }
    // A guard file a reboot left behind, held by nobody, is no hold.
    WriteFileUtf8(GuardFile(base), "Окно bdadmin81: блокировка\r\n");
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    EXPECT_FALSE(PathExists(GuardFile(base)));
}

// A share that drops while the base is locked: the unlock cannot reach it, and when the share is back
// the lock and its record are there. The night says so, with the code of a base left locked, not
// the code of the dump that failed first.
TEST_F(Backup, BaseFolderGoneAfterTheLockGivesTwelveAndSaysTheBaseMayStayLocked) {
    std::optional<WineDrive> share;
    share.emplace(L'S', work.Path());
    if (!share->Made()) GTEST_SKIP() << "no drive letter S: here";
    const std::wstring onShare = *share / L"База 1С";
    Controls("DumpDelayMs=3000\r\nDumpFails=Сетевой путь не найден\r\n");
    std::string ini = Ini("");
    const std::string key = "Infobase=" + base::WideToUtf8(base);
    ini.replace(ini.find(key), key.size(), "Infobase=" + base::WideToUtf8(onShare));
    const std::unique_ptr<Program> program = StartNight(ini);
    ASSERT_TRUE(WaitUntil([&] { return Record().started.size() >= 2; }, 30000)) << "the dump never began";
    ASSERT_TRUE(standin::IsLocked(base));
    share.reset();
    EXPECT_EQ(program->WaitExit(60000), std::optional<DWORD>(12));
    EXPECT_TRUE(standin::IsLocked(base));
    EXPECT_TRUE(PathExists(LockRecordFile(base))) << "the next run must know the lock for ours";
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(HasStarting(log, L" Папка базы " + onShare + L" недоступна: ")) << base::WideToUtf8(log.back());
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::wstring& l) {
        return l.ends_with(L"; база может остаться заблокированной");
    }));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 12)");
}

} // namespace
