#pragma once
// The copy step of the night: each destination of CopyTo gets the dumps it lacks (newest first)
// and then tonight's, each proven by reading it back; then keeps its last N of this base's
// copies. Nothing of it ever deletes, renames or rewrites a local file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackupExit.h"
#include "Report.h"
#include "basefiles/DumpLedger.h"
#include "basefiles/RunRecord.h"
#include "copies/Destination.h"
#include "settings/CopySettings.h"

// Whoever watches the copies' progress (a console): told when a copy starts, then how far it is.
class CopyWatch : public CopyProgress {
public:
    virtual void Starts(const std::wstring& file, const std::wstring& where, ULONGLONG size) = 0;
    virtual void Ends() = 0;

protected:
    ~CopyWatch() = default;
};

struct CopyJob {
    std::wstring archiveFolder, infobase;
    // The archive ledger's entries; nothing when the run cannot trust it (tonight's alone is copied).
    const std::vector<LedgerEntry>* dumps = nullptr;
    std::wstring tonight; // the night's proven dump, full path
    // Receives, when given, each destination that holds a proven copy of tonight's dump.
    std::vector<RunCopy>* proven = nullptr;
};

using DestinationMaker = std::function<std::unique_ptr<Destination>(const CopyDestination&, const std::wstring&)>;

// Every destination in turn; NotCopied when a copy there was not made or not proven (the first
// failure's code: NotCopied before OldDumpsKept), OldDumpsKept when only a retention failed.
BackupExit CopyDumps(const std::vector<CopyDestination>& destinations, const CopyJob& job, ClientReport& report,
                     CopyWatch* watch = nullptr, const DestinationMaker& make = DestinationOf);
