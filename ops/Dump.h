#pragma once
// Dumping the infobase into a dated file in the archive folder, and the client's log into the journal.
#include <exception>

#include "ClientRun.h"

struct DumpOutcome {
    std::wstring file;          // the dump file of this run
    bool made = false;          // the run wrote it and it is not empty
    std::exception_ptr logError; // the input/output error of reading the client's log, if any
};

// The outcome is that of the dump file; a log that cannot be read (a missing one, for instance)
// is handed back in logError after everything else is reported, for the caller to raise.
DumpOutcome DumpBase(const ClientSetup& client, const Login& login, const std::wstring& arhFolder,
                     ClientReport& report);
