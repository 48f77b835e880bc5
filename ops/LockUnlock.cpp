// Locking the infobase against the users' sessions, and lifting the lock.
#include "ClientArgs.h"
#include "ClientRun.h"
#include "Settings.h"
#include "app/FileExistsIn.h"
#include "app/Journal.h"
#include "app/Pause.h"
#include "app/Unit1.h"

// The lock is the configuration's own handler, not the platform's: whether it took is told by
// the marker file alone, so the outcome is read from it rather than assumed. Every value is taken
// once, at the click: a handler run inside the pause may choose another base, whose state the
// buttons then show.

void TForm1::bBlockClick() {
    const std::wstring folder = BDFolder;
    const std::wstring args = LockArgs(folder, UsrName, UsrPwd);
    Hide();
    ShowAlert(L"Выполняется блокировка БД");
    AddJournal(L" Начало выполнения блокировки БД...");
    Pause(2000);
    RunClientAndWait(args, folder, L"Блокировка БД не выполнена");
    ShowAndBringToFront();
    if (!FileExistsIn(folder, L"1Cv8.CDN")) {
        ShowAlert(L"Блокировка БД не выполнена");
        AddJournal(L" Блокировка БД не выполнена: файл 1Cv8.CDN не появился");
        return;
    }
    ShowAlert(L"Блокировка БД завершена");
    if (folder == BDFolder) {
        bDeBlock->SetEnabled(true);
        bBlock->SetEnabled(false);
    }
    AddJournal(L" Блокировка БД завершена");
}

void TForm1::bDeBlockClick() {
    const std::wstring folder = BDFolder;
    const std::wstring args = UnlockArgs(PermissionCode, folder, UsrName, UsrPwd);
    StartClient(args, folder);
    Hide();
    ShowAlert(L"Выполняется разблокировка БД");
    AddJournal(L" Начало выполнения разблокировки БД...");
    Pause(2000);
    RunClientAndWait(args, folder, L"Разблокировка БД не выполнена");
    ShowAndBringToFront();
    if (FileExistsIn(folder, L"1Cv8.CDN")) {
        ShowAlert(L"Разблокировка БД не выполнена");
        AddJournal(L" Разблокировка БД не выполнена: файл 1Cv8.CDN остался");
        return;
    }
    ShowAlert(L"Разблокировка БД завершена");
    if (folder == BDFolder) {
        bDeBlock->SetEnabled(false);
        bBlock->SetEnabled(true);
    }
    AddJournal(L" Разблокировка БД завершена");
}
