// The nightly run under the faults of real nights: a run cut short mid-dump, a client that says
// it failed, a lock someone else set, a permission code that does not fit, another operation
// holding the base. No run reports success for a failure, no lock of ours stays, no dump that did
// not come off carries the dump's name.
#include <gtest/gtest.h>

#include "BackupRun.h"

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

void EndProcess(DWORD pid) {
    base::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
    if (!process) return;
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), 5000);
}

TEST_F(Backup, RunCutShortMidDumpIsMendedByTheNextRun) {
    Controls("DumpDelayMs=600000\r\n");
    WriteFileUtf8(settings, Ini(""));
    {
        LaunchOptions options;
        options.environment = {{L"BDADMIN_STANDIN_RECORD", recordFile}};
        options.arguments = L"/backup \"" + settings + L"\"";
        options.waitIdle = false;
        Program program(BdAdminExe(), options);
        ASSERT_TRUE(WaitUntil([&] { return Record().started.size() >= 2; }, 30000)) << "the dump never began";
        // A reboot: the tool and its client end with no word.
        program.Kill();
        for (const StartedRun& s : Record().started) EndProcess(s.pid);
    }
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

} // namespace
