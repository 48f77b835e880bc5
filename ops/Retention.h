#pragma once
// The one way a ledger's old entries are removed, dumps from the archive as copies from their
// places: each only while it is the file recorded, and whatever happens to it told. An entry gone
// or no longer the file recorded (or a link put in its place) leaves the ledger, since it is no
// longer the tool's; one that could not be removed stays for the next night.
#include <functional>
#include <string>
#include <vector>

#include "BackupExit.h"
#include "Report.h"
#include "base/UnlinkedFile.h"
#include "basefiles/DumpLedger.h"

namespace ops {

// A ledger as far as this run can trust and keep it: once it cannot, nothing is removed by it.
template <class Book>
struct KeptLedger {
    Book book;
    bool usable = false;
};

// Written whenever it changed; a write that fails ends its use for the run, with the reason and
// what that costs (`cost`, after the reason) in the journal.
template <class Book>
void Save(KeptLedger<Book>& ledger, ClientReport& report, const std::wstring& cost = {}) {
    if (!ledger.usable) return;
    try {
        ledger.book.Write();
    } catch (const base::Exception& e) {
        report.Journal(e.Message() + cost);
        ledger.usable = false;
    }
}

template <class Book>
BackupExit RemoveEntries(const std::vector<LedgerEntry>& old, Book& book,
                         const std::function<Deletion(const LedgerEntry&)>& remove,
                         const std::function<void(const LedgerEntry&, Deletion)>& tell, ClientReport& report) {
    BackupExit exit = BackupExit::Done;
    for (const LedgerEntry& entry : old) {
        try {
            tell(entry, remove(entry));
            book.Forget(entry.name);
        } catch (const ForeignFile& e) {
            report.Journal(e.Message());
            book.Forget(entry.name);
        } catch (const base::Exception& e) {
            report.Journal(e.Message());
            exit = BackupExit::OldDumpsKept;
        }
    }
    return exit;
}

} // namespace ops
