#pragma once
// A run of the 1C client as every operation makes it: ClientExe, the normal show value, the
// infobase folder as the working folder, with the values taken once, when the operation began.
#include <optional>
#include <string>

#include "Report.h"
#include "client/Runner.h"
#include "ui/Error.h"

// The client settings, and how long a run may take: the window waits as long as the client
// runs; an unattended run, which nobody can answer, ends a run past its time-out.
struct ClientSetup {
    std::wstring clientExe;
    std::wstring permissionCode;
    DWORD timeoutMs = INFINITE;
};

// The base and the user of one operation.
struct Login {
    std::wstring folder, user, password;
};

// A failure the user has been told of already (window back, alert, journal line): the operation
// goes no further, and its message is for the error box.
class ReportedFailure : public ui::Exception {
public:
    using Exception::Exception;
};

// The client could not be started.
class ClientStartError : public ReportedFailure {
public:
    ClientStartError(std::wstring message, DWORD code) : ReportedFailure(std::move(message)), code_(code) {}
    DWORD Code() const noexcept { return code_; }

private:
    DWORD code_;
};

// A run past the time-out was ended: reported to the user already, the operation goes no further.
class ClientTimeout : public ReportedFailure {
public:
    using ReportedFailure::ReportedFailure;
};

// Runs the client and waits for its end. A client that cannot be started is not taken for a
// finished run: the window comes back, the alert says the operation was not done (failureAlert;
// none when empty), the journal names the client path and the system's reason, and
// ClientStartError carries the same text to the error box.
void RunClientAndWait(const ClientSetup& client, const std::wstring& params, const std::wstring& folder,
                      ClientReport& report, const std::wstring& failureAlert);

// Starts the client without waiting; nothing is examined. Under a time-out the run is handed back,
// to be ended by WaitForClient (or by its own end of life) when it runs past it.
std::optional<TimedRun> StartClient(const ClientSetup& client, const std::wstring& params, const std::wstring& folder);
// A run handed back by StartClient that had to be ended is reported as a time-out.
void WaitForClient(std::optional<TimedRun>& run, const ClientSetup& client, ClientReport& report,
                   const std::wstring& failureAlert);

// The same report for an operation that cannot go on: window back, alert, journal line, then
// ReportedFailure with the reason.
[[noreturn]] void ReportFailure(ClientReport& report, const std::wstring& reason, const std::wstring& failureAlert);
