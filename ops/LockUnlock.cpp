// Locking the infobase against the users' sessions, and lifting the lock.
#include "ClientArgs.h"
#include "ClientRun.h"
#include "Settings.h"
#include "app/Journal.h"
#include "app/Pause.h"
#include "app/Unit1.h"

void TForm1::bBlockClick() {
    const std::wstring args = LockArgs(BDFolder, UsrName, UsrPwd);
    Hide();
    ShowAlert(L"Выполняется блокировка БД");
    AddJournal(L" Начало выполнения блокировки БД...");
    Pause(2000);
    RunClientAndWait(args);
    ShowAndBringToFront();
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
    RunClientAndWait(args);
    ShowAndBringToFront();
    ShowAlert(L"Разблокировка БД завершена");
    bDeBlock->SetEnabled(false);
    bBlock->SetEnabled(true);
    AddJournal(L" Разблокировка БД завершена");
}
