#pragma once
// Dumping the infobase into a dated file in the archive folder, and the client's log into the journal.
#include "ClientRun.h"

struct DumpOutcome {
    std::wstring file; // the dump file of this run
    Outcome dump;      // Done: the run wrote the file and it is not empty
    Outcome log;       // copying the client's log into the journal (a missing log is an Error)
};

DumpOutcome DumpBase(const ClientSetup& client, const Login& login, const std::wstring& arhFolder,
                     ClientReport& report);
