// The nightly run's own records in folders every 1C user can write: a lock record it did not
// seal lifts no lock, and only the dumps its sealed ledger lists are counted and removed by Keep.
#include <gtest/gtest.h>

#include "BackupRun.h"
#include "standins/infobase/Infobase.h"

using namespace e2e;

namespace {

constexpr char kPlanted[] = "bdadmin81 /backup (процесс 99, с 24.12.2026 02:00:05)\r\n";

} // namespace

TEST_F(Backup, PlantedLockRecordBesideALockLiftsNothing) {
    standin::Lock(base, L"ШифрДопускаБД", L"Работы администратора");
    const std::wstring record = base + L"\\bdadmin81-backup-lock.txt";
    WriteFileUtf8(record, kPlanted);
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(15));
    EXPECT_TRUE(standin::IsLocked(base)) << "the administrator's lock was lifted";
    EXPECT_EQ(ReadFileBytes(record), kPlanted) << "left as it is";
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Файл " + record + L" записан не этой программой для этой базы от имени этого "
                         L"пользователя Windows на этом компьютере: блокировка базы считается чужой, файл оставлен "
                         L"как есть"));
    EXPECT_FALSE(HasStarting(log, L" Блокировку базы оставил прежний запуск"));
    for (const std::wstring& line : log) EXPECT_EQ(line.find(L"процесс 99"), std::wstring::npos) << "the file's text";
    EXPECT_EQ(Kinds(Record()), (std::vector<std::wstring>{L"dump"}));
}

TEST_F(Backup, PlantedDumpsPushNoRealDumpOut) {
    MakeArchive();
    const std::wstring yesterday = archive + L"\\" + DumpName(DaysAgo(1)),
                       before = archive + L"\\" + DumpName(DaysAgo(2));
    WriteFileUtf8(yesterday, "выгрузка");
    WriteFileUtf8(before, "выгрузка");
    SYSTEMTIME future = DaysAgo(0);
    future.wYear = 2099;
    const std::vector<std::wstring> planted{archive + L"\\" + DumpName(future), archive + L"\\" + DumpName(DaysAgo(-1))};
    for (const auto& f : planted) WriteFileUtf8(f, "");

    EXPECT_EQ(Run(Ini("Keep=3\r\n")), std::optional<DWORD>(0));
    const std::wstring today = archive + L"\\" + DumpName(DaysAgo(0));
    for (const auto& f : {today, yesterday, before}) EXPECT_TRUE(PathExists(f)) << base::WideToUtf8(f);
    for (const auto& f : planted) EXPECT_TRUE(PathExists(f)) << base::WideToUtf8(f);
    EXPECT_TRUE(Has(Log(), L" В учёт выгрузок " + archive + L"\\bdadmin81-dumps.txt взяты выгрузки, сделанные до "
                           L"него: " + DumpName(DaysAgo(2)) + L", " + DumpName(DaysAgo(1))));

    // Planted once the ledger is there: of the tool's naming, dated in the past, yet never taken in.
    const std::wstring plantedLater = archive + L"\\" + DumpName(DaysAgo(3));
    WriteFileUtf8(plantedLater, "чужая выгрузка");
    EXPECT_EQ(Run(Ini("Keep=3\r\n")), std::optional<DWORD>(0));
    const std::vector<std::wstring> log = Log();
    // The log holds both nights.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::wstring& l) { return l.rfind(L" В учёт выгрузок ", 0) == 0; }),
              1) << "dumps taken in twice";
    // Today's earlier dump went aside and still counts; the oldest real one goes.
    EXPECT_FALSE(PathExists(before));
    EXPECT_TRUE(Has(log, L" Удалена старая выгрузка " + before));
    for (const auto& f : {today, yesterday}) EXPECT_TRUE(PathExists(f)) << base::WideToUtf8(f);
    EXPECT_EQ(ReadFileBytes(plantedLater), "чужая выгрузка");
    for (const auto& f : planted) EXPECT_TRUE(PathExists(f)) << base::WideToUtf8(f);
}

TEST_F(Backup, EditedLedgerRemovesNothingAndSaysHowToTakeTheFolderOver) {
    MakeArchive();
    const std::wstring yesterday = archive + L"\\" + DumpName(DaysAgo(1));
    WriteFileUtf8(yesterday, "выгрузка");
    ASSERT_EQ(Run(Ini("Keep=0\r\n")), std::optional<DWORD>(0));
    const std::wstring ledger = archive + L"\\bdadmin81-dumps.txt";
    std::string text = ReadFileBytes(ledger);
    const size_t seal = text.find("seal=");
    ASSERT_NE(seal, std::string::npos);
    text[seal + 20] = text[seal + 20] == 'A' ? 'B' : 'A';
    WriteFileUtf8(ledger, text);

    EXPECT_EQ(Run(Ini("Keep=1\r\n")), std::optional<DWORD>(13));
    EXPECT_TRUE(PathExists(yesterday));
    EXPECT_EQ(ReadFileBytes(ledger), text) << "a ledger not ours is not written over";
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Учёт выгрузок " + ledger + L" записан не этой программой для этой папки и этой базы от "
                         L"имени этого пользователя Windows на этом компьютере или изменён. Программа не пишет в этот "
                         L"файл и не удаляет по нему старые выгрузки. Чтобы она снова вела учёт выгрузок этой папки, "
                         L"удалите файл: следующий запуск возьмёт в учёт выгрузки, которые лежат в папке под её "
                         L"именами"));
    EXPECT_FALSE(HasStarting(log, L" Удалена старая выгрузка "));
}
