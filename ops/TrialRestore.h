#pragma once
// Proving a dump loadable: the client makes a scratch file infobase, loads the dump into it, and
// the result is checked by the client's exit code, the base's file and the client's own log; when
// the COM connector is registered, the loaded base's configuration is read through it. The
// scratch base is removed at the end, however the trial went; one that a cut left behind is
// removed by a later run.
#include <string>
#include <vector>

#include "BackupExit.h"
#include "ClientRun.h"

// Where the scratch base of a dump goes: VerifyFolder when the settings give one, else the
// archive folder.
std::wstring ScratchParentOf(const std::wstring& archiveFolder, const std::wstring& verifyFolder);

struct TrialPlan {
    std::wstring dumpFile;
    std::wstring scratchParent;  // the scratch base is a new folder made inside it
    std::wstring user, password; // the dumped base's, for the connection to the loaded one
    std::wstring infobase;       // the dumped base, named in the scratch base's seal
};

// Done: the dump loads. NotDone: a load ran and it did not, the reason in the journal.
// ClientFailed: the scratch base could not be made, in the journal. ClientNotStarted,
// ClientTimedOut, Error: the trial could not be made.
ops::Outcome TrialRestore(const ClientSetup& client, const TrialPlan& plan, ClientReport& report);

// The trial's end in the journal and as an exit code: only a load that ran and failed is
// NotLoadable; a trial that could not be made leaves the dump not checked (NoArchive for the
// scratch base, the client's own codes when it did not start or end).
BackupExit TrialExit(const ops::Outcome& trial, ClientReport& report);

// Scratch bases of earlier runs of this tool for this base, left in these folders by a cut, are
// removed, each with a journal line; a folder under the scratch bases' name that cannot be proven
// one of them is left as it is, with a line.
void RemoveLeftoverTrials(const std::vector<std::wstring>& folders, const std::wstring& infobase,
                          ClientReport& report);

// The client's words for a load that went through.
inline constexpr wchar_t kRestoreDone[] = L"Загрузка информационной базы успешно завершена";
