/*
 * Runs the client either waiting at once or starting now and waiting later, and gives failures one
 * shape. RunClientAndWait, WaitForClient and StopOperation report through ReportFailure before
 * they throw OperationFailure, so a caller that catches it finds the client run and the step
 * already ended in the report.
 */
#include "ClientRun.h"

#include <cwchar>

namespace {

// Whole minutes are given in minutes, anything else in seconds rounded to the nearest: 120000
// gives 2 minutes, 90000 gives 90 seconds, 1500 gives 2 seconds.
std::wstring TimeText(DWORD ms) {
    if (ms % 60000 == 0) return std::to_wstring(ms / 60000) + L" мин.";
    return std::to_wstring((ms + 500) / 1000) + L" с";
}

void ReportFailure(ClientReport& report, const std::wstring& reason, ops::Step step) {
    report.ClientRunEnds();
    report.StepEnds(step, false);
    report.Journal(reason);
}

[[noreturn]] void ReportTimeout(const ClientSetup& client, ClientReport& report, ops::Step step) {
    const std::wstring reason = L"Клиент 1С:Предприятия не завершился за " + TimeText(client.timeoutMs) +
                                L" и был остановлен";
    ReportFailure(report, reason, step);
    throw ops::OperationFailure(ops::Failure::ClientTimedOut, reason);
}

} // namespace

DWORD RunClientAndWait(const ClientSetup& client, const std::wstring& params, ClientReport& report,
                       ops::Step step) {
    const std::wstring folder = FolderPartOf(client.clientExe);
    DWORD error = 0, exitCode = 0;
    // INFINITE takes the plain wait, where a false result falls through to the start failure below
    // with the system's error.
    if (client.timeoutMs == INFINITE) {
        if (ExecAndWait(client.clientExe, params, SW_SHOWNORMAL, &folder, &error, &exitCode)) return exitCode;
    } else {
        const RunEnd end =
            ExecAndWaitFor(client.clientExe, params, SW_SHOWNORMAL, &folder, client.timeoutMs, &error, &exitCode);
        if (end == RunEnd::Ended) return exitCode;
        // ReportTimeout does not return, so a timed-out run never reaches the start failure below.
        if (end == RunEnd::TimedOut) ReportTimeout(client, report, step);
    }
    const std::wstring reason =
        L"Не удалось запустить клиент 1С:Предприятия \"" + client.clientExe + L"\": " + StartErrorText(error);
    ReportFailure(report, reason, step);
    throw ops::OperationFailure(ops::Failure::ClientNotStarted, reason, error);
}

std::optional<TimedRun> StartClient(const ClientSetup& client, const std::wstring& params) {
    const std::wstring folder = FolderPartOf(client.clientExe);
    if (client.timeoutMs != INFINITE)
        return TimedRun::Start(client.clientExe, params, SW_SHOWNORMAL, &folder, client.timeoutMs);
    ExecNoWait(client.clientExe, params, SW_SHOWNORMAL, &folder);
    return std::nullopt;
}

std::wstring ClientFailedLine(DWORD exitCode) {
    // The longest text is 0x with eight hex digits, ten characters and a terminator, so 16 is
    // enough. Code 5 is written as 5, code 3221225477 as 0xC0000005.
    wchar_t code[16];
    // Small codes are the program's own; large ones are the system's status codes, read in hex.
    if (exitCode < 0x10000) std::swprintf(code, 16, L"%lu", static_cast<unsigned long>(exitCode));
    else std::swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(exitCode));
    return L"Клиент 1С:Предприятия завершился с кодом ошибки " + std::wstring(code);
}

DWORD WaitForClient(std::optional<TimedRun>& run, const ClientSetup& client, ClientReport& report,
                    ops::Step step) {
    // An empty run comes from a start without a time-out; the 0 then says nothing about how the
    // client ended.
    if (!run) return 0;
    if (!run->WaitOrEnd()) ReportTimeout(client, report, step);
    return run->ExitCode();
}

void StopOperation(ClientReport& report, const std::wstring& reason, ops::Step step) {
    ReportFailure(report, reason, step);
    throw ops::OperationFailure(ops::Failure::Stopped, reason);
}

ClientSetup ClientSetupOf(const ClientSettings& settings, DWORD timeoutMs) {
    return {.clientExe = settings.clientExe, .permissionCode = settings.permissionCode, .timeoutMs = timeoutMs};
}
