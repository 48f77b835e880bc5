// The nightly run's own records in folders every 1C user can write: a lock record it did not
// seal lifts no lock, and only the dumps its sealed ledger lists are counted and removed by Keep.
#include <gtest/gtest.h>

#include "BackupRun.h"
#include "LockRecordFixture.h"
#include "standins/infobase/Infobase.h"

using namespace e2e;

namespace {

constexpr char kPlanted[] = "bdadmin81 /backup (процесс 99, с 24.12.2026 02:00:05)\r\n";
constexpr wchar_t kOurLine[] = L"bdadmin81 /backup (процесс 99, с 24.12.2026 02:00:05)";

std::wstring RecordFile(const std::wstring& base) { return base + L"\\bdadmin81-backup-lock.txt"; }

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

// A record of ours proves only the lock it was bound to: one cut before its lock took, or bound to
// a marker lifted since, lifts no lock someone set later, and goes.
TEST_F(Backup, StaleRecordOfOursBesideALaterLockLiftsNothingAndGoes) {
    for (const bool boundToAnEarlierLock : {false, true}) {
        SCOPED_TRACE(boundToAnEarlierLock ? "bound to an earlier lock" : "never bound");
        if (boundToAnEarlierLock) {
            standin::Lock(base, L"ШифрДопускаБД", L"Прежний запуск");
            WriteFileUtf8(RecordFile(base), LockRecordText(base, kOurLine, true));
            standin::Unlock(base);
            ::Sleep(20);
        } else {
            WriteFileUtf8(RecordFile(base), LockRecordText(base, kOurLine, false));
        }
        standin::Lock(base, L"ШифрДопускаБД", L"Работы администратора");
        EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(15));
        EXPECT_TRUE(standin::IsLocked(base)) << "the administrator's lock was lifted";
        EXPECT_EQ(standin::LockMessage(base), L"Работы администратора");
        EXPECT_FALSE(PathExists(RecordFile(base)));
        const std::vector<std::wstring> log = Log();
        EXPECT_TRUE(Has(log, L" Запись прежнего запуска о блокировке " + RecordFile(base) +
                                 L" не относится к блокировке, которая стоит сейчас: базу заблокировал кто-то другой "
                                 L"после него. Запись удалена"));
        EXPECT_FALSE(HasStarting(log, L" Блокировку базы оставил прежний запуск"));
        EXPECT_EQ(Kinds(Record()).back(), L"dump") << "locked or unlocked";
        standin::Unlock(base);
    }
}

TEST_F(Backup, LockRecordThatCannotBeWrittenTriesNoLockAndGivesTheBaseFoldersCode) {
    const std::wstring temporary = RecordFile(base) + L".new";
    MakeFolder(temporary);
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(6));
    EXPECT_TRUE(Record().started.empty()) << "a client was run";
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(PathExists(RecordFile(base)));
    EXPECT_TRUE(PathExists(temporary));
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Запись о блокировке не сделана, база не блокируется и не выгружается: Файл " + temporary +
                             L" — папка, а не файл: программа его не открывает и не удаляет; это не файл, созданный "
                             L"ею"));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 6)");
}

// Any user of the base can plant a record under our name: without a lock beside it, it would stop
// every night, so it goes aside under a name that says whose it is, its bytes as they were.
TEST_F(Backup, ForeignRecordWithoutALockGoesAsideAndTheNightLocks) {
    WriteFileUtf8(RecordFile(base), kPlanted);
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    const std::vector<std::wstring> kinds = Kinds(Record());
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds.front(), L"lock");
    EXPECT_EQ(kinds.back(), L"unlock");
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(PathExists(RecordFile(base))) << "ours, removed with the lock";
    std::vector<std::wstring> aside;
    for (const std::wstring& name : NamesIn(base))
        if (name.rfind(L"bdadmin81-backup-lock.txt.чужой ", 0) == 0) aside.push_back(base + L"\\" + name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFileBytes(aside[0]), kPlanted);
    EXPECT_TRUE(Has(Log(), L" Файл " + RecordFile(base) + L" записан не этой программой для этой базы от имени этого "
                               L"пользователя Windows на этом компьютере; блокировки базы нет, файл переименован в " +
                               aside[0] + L", чтобы он не мешал блокировать базу; программа не удаляет файлы, "
                               L"записанные не ею"));
}

namespace {

// The ledger's time of making, UTC, as it writes it.
std::wstring MadeText(const SYSTEMTIME& local) {
    SYSTEMTIME utc{};
    ::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc);
    wchar_t text[32];
    std::swprintf(text, 32, L"%04u-%02u-%02uT%02u:%02u:%02u.000Z", utc.wYear, utc.wMonth, utc.wDay, utc.wHour,
                  utc.wMinute, utc.wSecond);
    return text;
}

} // namespace

// Keep goes by when the tool made each dump, never by the date a name carries: a clock set wrong
// for a while gave the newer dump the older date.
TEST_F(Backup, KeepGoesByWhenEachDumpWasMadeNotByTheDateInItsName) {
    MakeArchive();
    const std::wstring madeFirst = DumpName(DaysAgo(1)), madeLater = DumpName(DaysAgo(3));
    WriteFileUtf8(archive + L"\\" + madeFirst, "первая");
    WriteFileUtf8(archive + L"\\" + madeLater, "вторая");
    const std::wstring sealed = L"record=dump-ledger\r\narchive=" + archive + L"\r\nbase=" + base + L"\r\ndump=" +
                                madeFirst + L"\t12\t-\t" + MadeText(DaysAgo(3)) + L"\r\ndump=" + madeLater +
                                L"\t12\t-\t" + MadeText(DaysAgo(1));
    WriteFileUtf8(archive + L"\\bdadmin81-dumps.txt", "seal=" + SealedText(L"bdadmin81 dump-ledger", sealed) + "\r\n");

    EXPECT_EQ(Run(Ini("Keep=2\r\n")), std::optional<DWORD>(0));
    EXPECT_FALSE(PathExists(archive + L"\\" + madeFirst));
    EXPECT_EQ(ReadFileBytes(archive + L"\\" + madeLater), "вторая");
    EXPECT_TRUE(PathExists(archive + L"\\" + DumpName(DaysAgo(0))));
    EXPECT_TRUE(Has(Log(), L" Удалена старая выгрузка " + archive + L"\\" + madeFirst));
}

// With Verify=file, a client that ends with 0 after a short write leaves a dump far lighter than
// the last one: it stays and is listed, but it proves nothing for Keep.
TEST_F(Backup, DumpFarLighterThanTheLastRemovesNoOldDumpThatNight) {
    MakeArchive();
    const std::wstring yesterday = archive + L"\\" + DumpName(DaysAgo(1)), today = archive + L"\\" + DumpName(DaysAgo(0));
    WriteFileUtf8(yesterday, "вчерашняя выгрузка");
    ASSERT_EQ(Run(Ini("Keep=0\r\n")), std::optional<DWORD>(0));
    const size_t whole = ReadFileBytes(today).size();
    Controls("DumpBytes=10\r\n");
    EXPECT_EQ(Run(Ini("Keep=1\r\n")), std::optional<DWORD>(0));
    EXPECT_EQ(ReadFileBytes(today).size(), 10u) << "the short dump stays";
    EXPECT_EQ(ReadFileBytes(yesterday), "вчерашняя выгрузка") << "Keep removed a good dump after a cut one";
    const std::vector<std::wstring> log = Log();
    EXPECT_FALSE(HasStarting(log, L" Удалена старая выгрузка "));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::wstring& l) {
        return l.rfind(L" Старые выгрузки не удалены: выгрузка " + today + L" (10 байт) меньше половины последней "
                       L"выгрузки " + DumpName(DaysAgo(0)) + L" (" + std::to_wstring(whole) + L" байт)", 0) == 0;
    }));

    // A whole dump again: Keep is back.
    Controls("");
    EXPECT_EQ(Run(Ini("Keep=1\r\n")), std::optional<DWORD>(0));
    EXPECT_FALSE(PathExists(yesterday));
}
