// Locking the infobase against the users' sessions, and lifting the lock.
#include "ClientArgs.h"
#include "ClientRun.h"
#include "Settings.h"
#include "app/FileExistsIn.h"
#include "app/Journal.h"
#include "app/Pause.h"
#include "app/Unit1.h"

// The lock is the configuration's own handler, not the platform's: whether it took is told by
// the marker file alone, so the outcome is read from it rather than assumed.

void TForm1::bBlockClick() {
    const std::wstring args = LockArgs(BDFolder, UsrName, UsrPwd);
    Hide();
    ShowAlert(L"Выполняется блокировка БД");
    AddJournal(L" Начало выполнения блокировки БД...");
    Pause(2000);
    RunClientAndWait(args, L"Блокировка БД не выполнена");
    ShowAndBringToFront();
    if (!FileExistsIn(BDFolder, L"1Cv8.CDN")) {
        ShowAlert(L"Блокировка БД не выполнена");
        AddJournal(L" Блокировка БД не выполнена: файл 1Cv8.CDN не появился");
        return;
    }
    ShowAlert(L"Блокировка БД завершена");
    bDeBlock->SetEnabled(true);
    bBlock->SetEnabled(false);
    AddJournal(L" Блокировка БД завершена");
}

void TForm1::bDeBlockClick() {
    const std::wstring args = UnlockArgs(PermissionCode, BDFolder, UsrName, UsrPwd);
    StartClient(args);
    Hide();
    ShowAlert(L"Выполняется разблокировка БД");
    AddJournal(L" Начало выполнения разблокировки БД...");
    Pause(2000);
    RunClientAndWait(args, L"Разблокировка БД не выполнена");
    ShowAndBringToFront();
    if (FileExistsIn(BDFolder, L"1Cv8.CDN")) {
        ShowAlert(L"Разблокировка БД не выполнена");
        AddJournal(L" Разблокировка БД не выполнена: файл 1Cv8.CDN остался");
        return;
    }
    ShowAlert(L"Разблокировка БД завершена");
    bDeBlock->SetEnabled(false);
    bBlock->SetEnabled(true);
    AddJournal(L" Разблокировка БД завершена");
}
