#include "BaseTaking.h"

#include <variant>

#include "Authorize.h"
#include "ClientSettings.h"
#include "Journal.h"
#include "Unit1.h"
#include "WindowReport.h"
#include "client/ClientPath.h"
#include "client/FileExistsIn.h"
#include "client/LockRecord.h"
#include "client/UnlinkedFile.h"
#include "client/VisibleText.h"
#include "ops/LockUnlock.h"

std::optional<BaseGuard> TakeBase(const std::wstring& folder, const wchar_t* what) {
    std::wstring holder;
    try {
        auto taken = BaseGuard::Take(folder, std::wstring(L"Окно bdadmin81: ") + what);
        if (auto* guard = std::get_if<BaseGuard>(&taken)) return std::move(*guard);
        holder = std::get<BaseGuard::Busy>(taken).holder;
    } catch (const ForeignFile&) {
        throw; // its message names the file for the error box
    } catch (const base::Exception&) {
        return std::nullopt;
    }
    throw base::Exception(L"С базой " + folder + L" сейчас выполняется другая операция: " + holder +
                          L". Повторите позже");
}

void LiftLockOfAnEarlierRun() {
    const Login login = CurrentLogin();
    const LockRecord record = ReadLockRecord(login.folder);
    if (record.kind == LockRecord::Kind::None) return;
    // A run of ours at work holds the base: the lock and the record are its own.
    std::variant<BaseGuard, BaseGuard::Busy> taken = BaseGuard::Take(login.folder, L"Окно bdadmin81: разблокировка");
    if (std::holds_alternative<BaseGuard::Busy>(taken)) return;
    const bool marker = FileExistsIn(login.folder, L"1Cv8.CDN");
    // Anyone can write the base's folder: a record that is not ours lifts no lock and stays.
    if (record.kind == LockRecord::Kind::NotOurs) {
        if (marker) AddJournal(L" " + record.text + L": блокировка базы не снимается, файл оставлен как есть");
        return;
    }
    // Ours but not bound to the marker there now: a leftover, and a lock there is someone else's.
    if (record.kind == LockRecord::Kind::Stale) {
        RemoveLockRecord(login.folder);
        if (marker)
            AddJournal(L" Запись прежнего запуска о блокировке " + InFolder(login.folder, kLockRecordName) +
                       L" не относится к блокировке, которая стоит сейчас: блокировка базы не снимается. Запись удалена");
        return;
    }
    AddJournal(L" Блокировку базы оставил прежний запуск резервного копирования: " + VisibleText(record.text) +
               L". Блокировка снимается");
    WindowReport report;
    const Outcome unlocked = UnlockBase(CurrentClient(), login, report);
    if (unlocked.Done()) RemoveLockRecord(login.folder);
    WindowReport::Conclude(unlocked);
}
