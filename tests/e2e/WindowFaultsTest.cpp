// The window beside the nightly run: a base another operation holds runs nothing, a dump the
// client says it failed is not reported done and does not keep the dump's name, and a lock an
// earlier backup could not lift is lifted when the base is opened.
#include <gtest/gtest.h>

#include "ClientRoad.h"
#include "DumpNames.h"
#include "JournalWait.h"
#include "LockRecordFixture.h"
#include "ProtectedPassword.h"
#include "standins/infobase/Infobase.h"
#include "base/Handle.h"
#include "base/Text.h"

using namespace e2e;

namespace {

// Gives full paths of the files in the folder whose names end in the unfinished mark. The size
// test comes first because the subtraction would wrap around for a shorter name; it also leaves
// out a name that is the mark alone.
std::vector<std::wstring> Unfinished(const std::wstring& folder) {
    std::vector<std::wstring> found;
    const std::wstring tail = L" (не завершена).dt";
    for (const std::wstring& name : NamesIn(folder))
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            found.push_back(folder + L"\\" + name);
    return found;
}

TEST(WindowFaults, DumpTheClientSaysFailedIsNotDoneAndRenamed) {
    ClientRoad road;
    const std::wstring base = road.NewBase(false, "DumpFails=Недостаточно места на диске\r\n");
    road.OpenBase(base);
    const std::wstring archive = road.ChooseNewArchive();
    Click(road.run.Get(ids::bArh));
    road.WaitFinishedRuns(1);
    // The client's end is not the program's: the alert and the rename follow it, so both are
    // waited for separately.
    ASSERT_TRUE(WaitUntil([&] { return ShownAlert(road.run.Pid()) == L"Архивирование базы данных не выполнено"; }));
    ASSERT_TRUE(WaitUntil([&] { return Unfinished(archive).size() == 1; }));
    // The usual name must be free, or a cut-short dump could pass for a complete one.
    EXPECT_FALSE(PathExists(archive + L"\\" + TodayDumpName()));
    const std::wstring kept = Unfinished(archive).front();
    // The file is renamed with its bytes as the client left them.
    EXPECT_EQ(ReadFileBytes(kept), "Stand-in infobase dump, cut short");
    EXPECT_TRUE(JournalBecomes(road.run, {L" Начало выполнения архивирования БД...", L" Недостаточно места на диске",
                                          L" Клиент 1С:Предприятия завершился с кодом ошибки 1",
                                          L" Незавершённая выгрузка сохранена как " + kept}));
}

TEST(WindowFaults, BaseAnotherOperationHoldsRunsNothingAndSaysWhoHoldsIt) {
    ClientRoad road;
    const std::wstring base = road.NewBase(false);
    road.OpenBase(base);
    road.ChooseNewArchive();
    // Held as the unattended run holds it for its whole run.
    base::UniqueFile held(::CreateFileW((base + L"\\bdadmin81-busy.lock").c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    // The open handle is the hold. FILE_SHARE_READ lets the program read who holds the base but
    // not open the file for writing, and the delete-on-close flag ties the file's life to the
    // handle.
    ASSERT_TRUE(held);
    // The program repeats this text in its message box, without the line break.
    const std::string line = base::WideToUtf8(L"Резервное копирование bdadmin81 /backup (процесс 7)") + "\r\n";
    DWORD written = 0;
    ::WriteFile(held.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    // Locking and archiving are both refused with the same message, and each box is accepted
    // before the next click.
    for (int id : {ids::bBlock, ids::bArh}) {
        Click(road.run.Get(id));
        road.run.WaitBox();
        EXPECT_EQ(road.run.AcceptBox(), L"С базой " + base + L" сейчас выполняется другая операция: Резервное "
                                                             L"копирование bdadmin81 /backup (процесс 7). Повторите "
                                                             L"позже.");
    }
    ::Sleep(500);
    // The pause before this gives a wrongly started client time to appear in the record; an
    // immediate look could miss it.
    EXPECT_TRUE(road.Record().started.empty()) << "a client was run";
    // The refusals change nothing in the buttons; after the real lock below, the second and third
    // flags swap.
    EXPECT_TRUE(Becomes(road.run, Availability{true, true, false, true}));
    // Closing the handle deletes the file, so the next click finds the base free without a
    // restart.
    held.reset();
    Click(road.run.Get(ids::bBlock));
    road.WaitFinishedRuns(1);
    EXPECT_TRUE(Becomes(road.run, Availability{true, false, true, true})) << "free again, the base locks";
}

// No button is clicked: opening the base is enough to start the unlock. The record qualifies
// because it is sealed for this base and bound to the lock that stands there; the two tests after
// this one each take away one of these conditions.
TEST(WindowFaults, LockAnEarlierBackupLeftIsLiftedWhenTheBaseIsOpened) {
    ClientRoad road;
    const std::wstring base = road.NewBase(true);
    // As an interrupted run of this Windows user leaves it: the line, and the same sealed for this base
    // and bound to its lock.
    const std::wstring line = L"bdadmin81 /backup (процесс 99, с 24.12.2026 02:00:05)";
    WriteFileUtf8(base + L"\\bdadmin81-backup-lock.txt", LockRecordText(base, line, true));
    road.run.ChooseFolderWith(ids::SelectPath, base);
    road.run.Authorize(kUser, kPassword);
    // Both client runs have to finish before the journal and the base are checked.
    road.WaitFinishedRuns(2, 15000);
    EXPECT_TRUE(JournalBecomes(road.run, {L" Блокировку базы оставил прежний запуск резервного копирования: bdadmin81 "
                                          L"/backup (процесс 99, с 24.12.2026 02:00:05). Блокировка снимается",
                                          L" Начало выполнения разблокировки БД...", L" Разблокировка БД завершена"}));
    EXPECT_FALSE(standin::IsLocked(base));
    // The record goes together with the lock, so a later opening does not find it again.
    EXPECT_FALSE(PathExists(base + L"\\bdadmin81-backup-lock.txt"));
    EXPECT_TRUE(Becomes(road.run, kUnlocked));
}

// The record has the right wording but no seal, so it proves nothing about who set the lock. The
// lock must stay, and the file too, since the program did not write it.
TEST(WindowFaults, RecordAnyoneCouldWriteLiftsNoLock) {
    ClientRoad road;
    const std::wstring base = road.NewBase(true);
    const std::wstring record = base + L"\\bdadmin81-backup-lock.txt";
    WriteFileUtf8(record, "bdadmin81 /backup (процесс 99, с 24.12.2026 02:00:05)\r\n");
    road.run.ChooseFolderWith(ids::SelectPath, base);
    road.run.Authorize(kUser, kPassword);
    EXPECT_TRUE(JournalBecomes(road.run, {L" Файл " + record + L" записан не этой программой для этой базы от имени "
                                          L"этого пользователя Windows на этом компьютере: блокировка базы не "
                                          L"снимается, файл оставлен как есть"}));
    EXPECT_TRUE(standin::IsLocked(base));
    // Compared byte for byte: the file must not be rewritten either.
    EXPECT_EQ(ReadFileBytes(record), "bdadmin81 /backup (процесс 99, с 24.12.2026 02:00:05)\r\n");
}

// Here the record is sealed for this base, but the last argument of LockRecordText leaves it
// unbound to the present lock, as when someone has locked the base anew since. The lock must stay,
// while the record, being the program's own and out of date, is deleted.
TEST(WindowFaults, RecordOfAnEarlierBackupNotBoundToTheLockThereLiftsNothingAndGoes) {
    ClientRoad road;
    const std::wstring base = road.NewBase(true);
    const std::wstring record = base + L"\\bdadmin81-backup-lock.txt";
    WriteFileUtf8(record, LockRecordText(base, L"bdadmin81 /backup (процесс 99, с 24.12.2026 02:00:05)", false));
    road.run.ChooseFolderWith(ids::SelectPath, base);
    road.run.Authorize(kUser, kPassword);
    EXPECT_TRUE(JournalBecomes(road.run, {L" Запись прежнего запуска о блокировке " + record +
                                          L" не относится к блокировке, которая стоит сейчас: блокировка базы не "
                                          L"снимается. Запись удалена"}));
    // The journal line comes first, so these checks run after the program has decided and not
    // before it has read the record.
    EXPECT_TRUE(standin::IsLocked(base));
    EXPECT_FALSE(PathExists(record));
}

} // namespace
