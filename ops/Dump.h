#pragma once
// Dumping the infobase into a dated file in the archive folder, and the client's log into the journal.
#include "ClientRun.h"
#include "clientrun/RunLogFolder.h"

struct DumpOutcome {
    std::wstring file; // the dump file of this run
    ops::Outcome dump;      // Done: the client said it dumped, wrote the file and it is not empty
    ops::Outcome log;       // copying the client's log into the journal (a missing log is an Error)
    std::wstring movedAside; // where the day's earlier dump went from `file`, when it was moved
    std::wstring at;         // where the dump lies now: `file`, or its checking name (Unproven)
};

// Where the client writes: the window's command line names the dump file itself; the unattended
// run has the client write under the working name, and the file takes the dump's name only once
// it is done, so that no half-written file is ever counted or moved aside as a dump.
// Unproven: a whole dump goes from the working name to its checking name (ClientPath.h) and takes
// the dump's name only through PutProvenDumpInPlace, once a trial restore loaded it.
enum class DumpNaming { Direct, Working, Unproven };

// A dump that did not come off is renamed "(не завершена)" (ClientPath.h), never removed. The
// client's log is the archive's log.txt, as the window's users know it, or with outLogs (the
// unattended run) a new one there.
DumpOutcome DumpBase(const ClientSetup& client, const client::Login& login, const std::wstring& arhFolder,
                     ClientReport& report, DumpNaming naming = DumpNaming::Direct, RunLogFolder* outLogs = nullptr);

// The checked dump takes its name: the day's earlier dump goes aside first (into movedAside).
ops::Outcome PutProvenDumpInPlace(DumpOutcome& dump, ClientReport& report);
