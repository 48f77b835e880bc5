#pragma once
// Which dumps a destination is given and which copies leave it, from the two ledgers alone.
#include <string>
#include <vector>

#include "basefiles/DumpLedger.h"

// The dumps of the archive's ledger that the destination lacks (no copy of that name and hash),
// newest made first, tonight's last: only among the `keep` newest (tonight's included; 0: all),
// since retention there would remove any older one again at once.
std::vector<LedgerEntry> CopiesToMake(const std::vector<LedgerEntry>& dumps, const std::vector<LedgerEntry>& copies,
                                      unsigned keep, const std::wstring& tonight);
