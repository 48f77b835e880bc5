#pragma once
// Each base's run record (basefiles/RunRecord.h) as /backup leaves it and /status reads it:
// beside the base's log, or beside the settings file when that folder takes no file.
#include <string>
#include <vector>

#include "BackupJournal.h"
#include "basefiles/RunRecord.h"
#include "ops/BackupExit.h"
#include "settings/BackupSettings.h"

// The folders a base's record may be in, the first one first.
std::vector<std::wstring> RunRecordFolders(const BaseBackup& base, const std::wstring& settingsFile);

// What this run did to the base: the dump with its size and hash as the archive's ledger lists it.
// copies: the destinations that hold a proven copy of it, as the copy step told.
RunRecord RunRecordOf(const BaseBackup& base, BackupExit exit, const std::wstring& dumpFile,
                      std::vector<RunCopy> copies = {});

// Written into the first of the folders that takes it; a record that nowhere could be written is
// one line of the journal.
void KeepRunRecord(const RunRecord& record, const BaseBackup& base, const std::wstring& settingsFile,
                   BackupJournal& journal);

// The newest record of ours of the base among its folders, or why none is there to trust.
FoundRunRecord FindRunRecord(const BaseBackup& base, const std::wstring& settingsFile);
