#pragma once
// A run of the 1C client as every operation makes it: ClientExe, the normal show value, the
// infobase folder as the working folder, with the values taken once, when the operation began.
#include <string>

#include "Report.h"
#include "ui/Error.h"

// The client settings.
struct ClientSetup {
    std::wstring clientExe;
    std::wstring permissionCode;
};

// The base and the user of one operation.
struct Login {
    std::wstring folder, user, password;
};

// The client could not be started: reported to the user already, the operation goes no further.
class ClientStartError : public ui::Exception {
public:
    ClientStartError(std::wstring message, DWORD code) : Exception(std::move(message)), code_(code) {}
    DWORD Code() const noexcept { return code_; }

private:
    DWORD code_;
};

// Runs the client and waits for its end. A client that cannot be started is not taken for a
// finished run: the window comes back, the alert says the operation was not done (failureAlert;
// none when empty), the journal names the client path and the system's reason, and
// ClientStartError carries the same text to the error box.
void RunClientAndWait(const ClientSetup& client, const std::wstring& params, const std::wstring& folder,
                      ClientReport& report, const std::wstring& failureAlert);

// Starts the client without waiting; nothing is examined.
void StartClient(const ClientSetup& client, const std::wstring& params, const std::wstring& folder);

// The same report for an operation that cannot go on: window back, alert, journal line, then
// ui::Exception with the reason.
[[noreturn]] void ReportFailure(ClientReport& report, const std::wstring& reason, const std::wstring& failureAlert);
