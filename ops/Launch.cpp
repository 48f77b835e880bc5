// Opening the infobase in the client for the administrator to work in.
#include "ClientArgs.h"
#include "ClientRun.h"
#include "Settings.h"
#include "app/FileExistsIn.h"
#include "app/Journal.h"
#include "app/Pause.h"
#include "app/Unit1.h"

void TForm1::bLaunchClick() {
    // Every value is taken once, at the click: a handler run inside the pause may choose others.
    const std::wstring folder = BDFolder, mode = LaunchMode;
    const bool locked = FileExistsIn(folder, L"1Cv8.CDN");
    const std::wstring args = LaunchArgs(mode, locked, PermissionCode, folder, UsrName, UsrPwd);
    Hide();
    AddJournal(L" Запуск БД в режиме " + mode);
    Pause(2000);
    RunClientAndWait(args, folder, L"");
    ShowAndBringToFront();
}
