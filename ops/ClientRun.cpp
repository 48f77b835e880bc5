#include "ClientRun.h"

#include "client/Runner.h"

namespace {

void ShowFailure(ClientReport& report, const std::wstring& reason, const std::wstring& failureAlert) {
    report.ShowWindow();
    if (!failureAlert.empty()) report.Alert(failureAlert);
    report.Journal(L" " + reason);
}

} // namespace

void RunClientAndWait(const ClientSetup& client, const std::wstring& params, const std::wstring& folder,
                      ClientReport& report, const std::wstring& failureAlert) {
    DWORD error = 0;
    if (ExecAndWait(client.clientExe, params, SW_SHOWNORMAL, &folder, &error)) return;
    const std::wstring reason =
        L"Не удалось запустить клиент 1С:Предприятия \"" + client.clientExe + L"\": " + StartErrorText(error);
    ShowFailure(report, reason, failureAlert);
    throw ClientStartError(reason, error);
}

void StartClient(const ClientSetup& client, const std::wstring& params, const std::wstring& folder) {
    ExecNoWait(client.clientExe, params, SW_SHOWNORMAL, &folder);
}

void ReportFailure(ClientReport& report, const std::wstring& reason, const std::wstring& failureAlert) {
    ShowFailure(report, reason, failureAlert);
    throw ui::Exception(reason);
}
