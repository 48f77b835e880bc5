#pragma once
// A run of the 1C client as every operation makes it: ClientExe, the normal show value, the
// client's own folder as the working folder, with the values taken once, when the operation began.
// Never the base's folder: office users write there, and a DLL the client looks for in its working
// folder would load from it with the administrator's rights.
#include <optional>
#include <string>

#include "Outcome.h"
#include "Report.h"
#include "clientrun/Login.h"
#include "clientrun/Runner.h"
#include "settings/Settings.h"

// The client settings, and how long a run may take: the window waits as long as the client
// runs; an unattended run, which nobody can answer, ends a run past its time-out.
struct ClientSetup {
    std::wstring clientExe;
    std::wstring permissionCode;
    DWORD timeoutMs = INFINITE;
};

// The [Client] settings as a run takes them.
ClientSetup ClientSetupOf(const ClientSettings& settings, DWORD timeoutMs = INFINITE);

// Runs the client and waits for its end; returns the client's exit code, its own verdict on the
// run (0: it did what it was asked), for the operation to weigh with what the files say. A client
// that cannot be started is not taken for a finished run: the client run ends, so does the step,
// not done, the journal names the client path and the system's reason, and OperationFailure
// (ClientNotStarted) carries the same text on.
DWORD RunClientAndWait(const ClientSetup& client, const std::wstring& params, ClientReport& report, ops::Step step);

// Starts the client without waiting; nothing is examined. Under a time-out the run is handed back,
// to be ended by WaitForClient (or by its own end of life) when it runs past it.
std::optional<TimedRun> StartClient(const ClientSetup& client, const std::wstring& params);
// The journal's line for a client that ended with a failure code.
std::wstring ClientFailedLine(DWORD exitCode);

// A run handed back by StartClient that had to be ended is reported as a time-out; its exit code
// otherwise (0 for a run that is not waited for).
DWORD WaitForClient(std::optional<TimedRun>& run, const ClientSetup& client, ClientReport& report, ops::Step step);

// The same report for an operation that cannot go on: the client run ends, the step ends not done,
// the journal line, then OperationFailure (Stopped) with the reason.
[[noreturn]] void StopOperation(ClientReport& report, const std::wstring& reason, ops::Step step);
