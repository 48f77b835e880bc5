#include "Launch.h"

#include "clientrun/ClientArgs.h"
#include "base/FileExistsIn.h"

ops::Outcome LaunchBase(const ClientSetup& client, const client::Login& login, const std::wstring& mode, ClientReport& report) {
    return ops::Attempt([&] {
        const bool locked = FileExistsIn(login.folder, L"1Cv8.CDN");
        const std::wstring args = LaunchArgs(mode, locked, client.permissionCode, login);
        report.StepStarts(ops::Step::Launch);
        report.Journal(L"Запуск БД в режиме " + mode);
        report.ClientRunStarts(ops::Step::Launch);
        const DWORD exitCode = RunClientAndWait(client, args, report, ops::Step::Launch);
        report.ClientRunEnds();
        report.StepEnds(ops::Step::Launch, exitCode == 0);
        if (exitCode == 0) return ops::Outcome{};
        report.Journal(ClientFailedLine(exitCode));
        return ops::Outcome{ops::Failure::ClientFailed};
    });
}
