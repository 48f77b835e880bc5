#pragma once
// The monthly check of a base's dumps and copies: each file its ledgers list is read again past
// the caches and compared with its recorded size and hash, so that bit rot or a replaced file is
// found while the other copies are still good.
#include <string>
#include <vector>

#include "Copies.h"
#include "Report.h"
#include "settings/CopySettings.h"

struct ArchiveFindings {
    unsigned checked = 0;            // files read and found as recorded
    std::vector<std::wstring> faults; // each mismatch, missing file or place not checked, as journaled
};

ArchiveFindings CheckArchive(const std::wstring& archiveFolder, const std::wstring& infobase,
                             const std::vector<CopyDestination>& copies, ClientReport& report,
                             const DestinationMaker& make = DestinationOf);
