#include "ClientRun.h"

#include <cwchar>

namespace {

std::wstring TimeText(DWORD ms) {
    if (ms % 60000 == 0) return std::to_wstring(ms / 60000) + L" мин.";
    return std::to_wstring((ms + 500) / 1000) + L" с";
}

void ReportFailure(ClientReport& report, const std::wstring& reason, const std::wstring& failureStatus) {
    report.ClientRunEnds();
    if (!failureStatus.empty()) report.Status(failureStatus);
    report.Journal(L" " + reason);
}

[[noreturn]] void ReportTimeout(const ClientSetup& client, ClientReport& report, const std::wstring& failureStatus) {
    const std::wstring reason = L"Клиент 1С:Предприятия не завершился за " + TimeText(client.timeoutMs) +
                                L" и был остановлен";
    ReportFailure(report, reason, failureStatus);
    throw OperationFailure(Failure::ClientTimedOut, reason);
}

} // namespace

void RunClientAndWait(const ClientSetup& client, const std::wstring& params, const std::wstring& folder,
                      ClientReport& report, const std::wstring& failureStatus) {
    DWORD error = 0;
    if (client.timeoutMs == INFINITE) {
        if (ExecAndWait(client.clientExe, params, SW_SHOWNORMAL, &folder, &error)) return;
    } else {
        const RunEnd end = ExecAndWaitFor(client.clientExe, params, SW_SHOWNORMAL, &folder, client.timeoutMs, &error);
        if (end == RunEnd::Ended) return;
        if (end == RunEnd::TimedOut) ReportTimeout(client, report, failureStatus);
    }
    const std::wstring reason =
        L"Не удалось запустить клиент 1С:Предприятия \"" + client.clientExe + L"\": " + StartErrorText(error);
    ReportFailure(report, reason, failureStatus);
    throw OperationFailure(Failure::ClientNotStarted, reason, error);
}

std::optional<TimedRun> StartClient(const ClientSetup& client, const std::wstring& params, const std::wstring& folder) {
    if (client.timeoutMs != INFINITE)
        return TimedRun::Start(client.clientExe, params, SW_SHOWNORMAL, &folder, client.timeoutMs);
    ExecNoWait(client.clientExe, params, SW_SHOWNORMAL, &folder);
    return std::nullopt;
}

void WaitForClient(std::optional<TimedRun>& run, const ClientSetup& client, ClientReport& report,
                   const std::wstring& failureStatus) {
    if (run && !run->WaitOrEnd()) ReportTimeout(client, report, failureStatus);
}

void StopOperation(ClientReport& report, const std::wstring& reason, const std::wstring& failureStatus) {
    ReportFailure(report, reason, failureStatus);
    throw OperationFailure(Failure::Stopped, reason);
}
