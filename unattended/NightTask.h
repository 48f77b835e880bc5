#pragma once
// The nightly task of a settings file: what /schedule registers.
#include <windows.h>

#include <string>
#include <vector>

#include "scheduler/TaskXml.h"
#include "settings/BackupSettings.h"

// The task's execution time limit: every client run of every base at its Timeout (lock, dump and
// unlock; with Verify=restore also the scratch base made and loaded), one after another as /backup
// runs them, a quarter more and half an hour for the rest of the night (the ledger's hashes, the
// letter). A run past it is ended by the Task Scheduler; each client run ends at its own Timeout.
unsigned TaskLimitMinutes(const std::vector<BaseBackup>& bases);

TaskPlan NightTaskOf(const std::vector<BaseBackup>& bases, const std::wstring& exe, const std::wstring& settingsFile,
                     const std::wstring& user, WORD hour, WORD minute, const SYSTEMTIME& today);
