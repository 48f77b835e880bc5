#pragma once
// Proving a dump loadable: the client makes a scratch file infobase, loads the dump into it, and
// the result is checked by the client's exit code, the base's file and the client's own log; when
// the COM connector is registered, the loaded base's configuration is read through it. The
// scratch base is removed at the end, however the trial went.
#include <string>

#include "ClientRun.h"

struct TrialPlan {
    std::wstring dumpFile;
    std::wstring scratchParent;  // the scratch base is a new folder made inside it
    std::wstring user, password; // the dumped base's, for the connection to the loaded one
};

// Done: the dump loads. NotDone: it does not, the reason in the journal. ClientNotStarted,
// ClientTimedOut, Error: the trial could not be made.
Outcome TrialRestore(const ClientSetup& client, const TrialPlan& plan, ClientReport& report);

// The client's words for a load that went through.
inline constexpr wchar_t kRestoreDone[] = L"Загрузка информационной базы успешно завершена";
