#include "Launch.h"

#include "client/ClientArgs.h"
#include "client/FileExistsIn.h"

void LaunchBase(const ClientSetup& client, const Login& login, const std::wstring& mode, ClientReport& report) {
    const bool locked = FileExistsIn(login.folder, L"1Cv8.CDN");
    const std::wstring args = LaunchArgs(mode, locked, client.permissionCode, login.folder, login.user, login.password);
    report.HideWindow();
    report.Journal(L" Запуск БД в режиме " + mode);
    report.Pause(2000);
    RunClientAndWait(client, args, login.folder, report, L"");
    report.ShowWindow();
}
