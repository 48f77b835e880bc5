#pragma once
// A waited run of the 1C client: ClientExe, normal show value, the infobase folder as the
// working folder.
#include <windows.h>
#include <string>

// The moment a run began, to tell files the client wrote in it from older ones.
FILETIME Now();

// Runs the client and waits for its end. A client that cannot be started is not taken for
// a finished run: the main window comes back, the journal and the error box name the client
// path and the system's reason (raised as ui::Exception), and the caller goes no further.
void RunClientAndWait(const std::wstring& params);

// Starts the client without waiting; nothing is examined.
void StartClient(const std::wstring& params);
