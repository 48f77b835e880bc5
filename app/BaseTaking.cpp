#include "BaseTaking.h"

#include <variant>

#include "Authorize.h"
#include "ClientSettings.h"
#include "Journal.h"
#include "Unit1.h"
#include "WindowReport.h"
#include "basefiles/ClientPath.h"
#include "base/FileExistsIn.h"
#include "basefiles/LockRecord.h"
#include "base/UnlinkedFile.h"
#include "base/VisibleText.h"
#include "ops/BaseTaking.h"
#include "ops/LockUnlock.h"

std::optional<BaseGuard> TakeBase(const std::wstring& folder, const wchar_t* what) {
    ops::BaseTaking taken = ops::TakeBase(folder, std::wstring(L"Окно bdadmin81: ") + what);
    if (auto* guard = std::get_if<BaseGuard>(&taken)) return std::move(*guard);
    if (const auto* busy = std::get_if<ops::BaseBusy>(&taken))
        throw base::Exception(L"С базой " + folder + L" сейчас выполняется другая операция: " + busy->holder +
                              L". Повторите позже");
    // A name that holds what is no guard of ours is for the error box, with the file named.
    const auto& unguarded = std::get<ops::BaseUnguarded>(taken);
    if (unguarded.foreign) throw base::Exception(unguarded.why);
    return std::nullopt;
}

void LiftLockOfAnEarlierRun() {
    const client::Login login = CurrentLogin();
    if (ReadLockRecord(login.folder).kind == LockRecord::Kind::None) return;
    // A run of ours at work holds the base: the lock and the record are its own.
    const ops::BaseTaking taken = ops::TakeBase(login.folder, L"Окно bdadmin81: разблокировка");
    if (std::holds_alternative<ops::BaseBusy>(taken)) return;
    if (const auto* unguarded = std::get_if<ops::BaseUnguarded>(&taken)) throw base::Exception(unguarded->why);
    const ops::FoundLock found = ops::FindLock(login.folder);
    const LockRecord& record = found.record;
    // A folder that cannot be read is the window's error box, as at the lock test of its buttons.
    const bool marker = FileExistsIn(login.folder, L"1Cv8.CDN");
    // Anyone can write the base's folder: a record that is not ours lifts no lock and stays.
    if (record.kind == LockRecord::Kind::None) return;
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
    const ops::Outcome unlocked = UnlockBase(CurrentClient(), login, report);
    if (unlocked.Done()) RemoveLockRecord(login.folder);
    WindowReport::Conclude(unlocked);
}
