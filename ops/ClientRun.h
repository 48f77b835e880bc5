#pragma once
// A waited run of the 1C client: ClientExe, normal show value, the infobase folder as the
// working folder (the one the operation took at its click).
#include <string>

// Runs the client and waits for its end. A client that cannot be started is not taken for
// a finished run: the main window comes back, the alert says the operation was not done
// (failureAlert; none when empty), the journal and the error box name the client path and the
// system's reason (raised as ui::Exception), and the caller goes no further.
void RunClientAndWait(const std::wstring& params, const std::wstring& folder, const std::wstring& failureAlert);

// Starts the client without waiting; nothing is examined.
void StartClient(const std::wstring& params, const std::wstring& folder);

// The same report for a run that cannot go on: window back, alert, journal line, error box.
[[noreturn]] void ReportRunFailure(const std::wstring& reason, const std::wstring& failureAlert);
