#pragma once
// Dumping the infobase into a dated file in the archive folder, and the client's log into the journal.
#include "ClientRun.h"

struct DumpOutcome {
    std::wstring file;  // the dump file of this run
    bool made = false;  // the run wrote it and it is not empty
};

// A log the client did not write raises the input/output error after the outcome is known and
// reported: it reaches the error box, the dump's own result is still that of its file.
DumpOutcome DumpBase(const ClientSetup& client, const Login& login, const std::wstring& arhFolder,
                     ClientReport& report);
