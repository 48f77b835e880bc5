// Opening the infobase in the client for the administrator to work in.
#include "ClientArgs.h"
#include "ClientRun.h"
#include "Settings.h"
#include "app/FileExistsIn.h"
#include "app/Journal.h"
#include "app/Pause.h"
#include "app/Unit1.h"

void TForm1::bLaunchClick() {
    const bool locked = FileExistsIn(BDFolder, L"1Cv8.CDN");
    const std::wstring args = LaunchArgs(LaunchMode, locked, PermissionCode, BDFolder, UsrName, UsrPwd);
    Hide();
    AddJournal(L" Запуск БД в режиме " + LaunchMode);
    Pause(2000);
    RunClientAndWait(args, L"");
    ShowAndBringToFront();
}
