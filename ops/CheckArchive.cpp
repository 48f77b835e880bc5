/*
 * Compares the files listed in the ledgers with what can be read of them now. The local dumps are
 * checked first, then the copies of each destination in the order given, all adding to one
 * ArchiveFindings. A fault goes both to the journal and to that result, and an error while reading
 * one file does not keep the next from being checked.
 */
#include "CheckArchive.h"

#include "base/FullPath.h"
#include "basefiles/DumpLedger.h"
#include "copies/CopyLedger.h"
#include "copies/ReadPastCache.h"

namespace {

std::wstring Bytes(ULONGLONG n) { return std::to_wstring(n) + L" байт"; }

// A file as its ledger lists it, and as it was read now.
void Compare(const std::wstring& what, const std::wstring& path, const LedgerEntry& recorded,
             const std::optional<CopyProof>& now, ArchiveFindings& found, ClientReport& report) {
    // An empty text means a match. The missing file has to be ruled out first, because the next
    // branch dereferences now. A file of the right size still fails when its SHA-256 differs.
    std::wstring fault;
    if (!now) fault = what + L" " + path + L" пропала: её нет на месте";
    else if (now->size != recorded.size || now->sha256 != recorded.sha256)
        fault = what + L" " + path + L" не совпадает с записанной: прочитано " + Bytes(now->size) + L", SHA-256 " +
                now->sha256 + L", а записано " + Bytes(recorded.size) + L", SHA-256 " + recorded.sha256;
    if (fault.empty()) {
        ++found.checked;
        return;
    }
    report.Journal(fault);
    found.faults.push_back(fault);
}

void Fault(const std::wstring& text, ArchiveFindings& found, ClientReport& report) {
    report.Journal(text);
    found.faults.push_back(text);
}

void CheckLocal(const std::wstring& archive, const std::wstring& infobase, ArchiveFindings& found,
                ClientReport& report) {
    const DumpLedger ledger = DumpLedger::Read(archive, infobase);
    if (!ledger.Ours()) return Fault(ledger.WhyNotOurs() + L": выгрузки папки архива не проверены", found, report);
    for (const LedgerEntry& e : ledger.Entries()) {
        const std::wstring path = ledger.PathOf(e);
        try {
            // The file is read before Compare is entered, so a read error goes to the handler and
            // checked does not grow.
            Compare(L"Выгрузка", path, e, ReadPastCache(path, L"Не удалось прочитать выгрузку " + path), found, report);
        } catch (const base::Exception& ex) {
            Fault(ex.Message(), found, report);
        }
    }
}

void CheckCopies(const CopyDestination& d, const std::wstring& archive, const std::wstring& infobase,
                 ArchiveFindings& found, ClientReport& report, const DestinationMaker& make) {
    const CopyLedger ledger = CopyLedger::Read(archive, infobase, d.name, d.target);
    if (!ledger.Ours())
        return Fault(ledger.WhyNotOurs() + L": копии «" + d.name + L"» не проверены", found, report);
    // With nothing recorded the destination is neither made nor opened, so one that is out of
    // reach adds no fault.
    if (ledger.Entries().empty()) return;
    std::unique_ptr<Destination> to = make(d, infobase);
    try {
        to->Open();
    } catch (const base::Exception& e) {
        // One fault stands for the whole destination: with three copies listed, faults grows by
        // one and checked by none.
        return Fault(L"Копии «" + d.name + L"» не проверены: " + e.Message(), found, report);
    }
    for (const LedgerEntry& e : ledger.Entries()) {
        const std::wstring path = to->PlaceOf(e.name);
        try {
            Compare(L"Копия", path, e, to->ReadBack(e.name), found, report);
        } catch (const base::Exception& ex) {
            Fault(ex.Message(), found, report);
        }
    }
}

} // namespace

ArchiveFindings CheckArchive(const std::wstring& archiveFolder, const std::wstring& infobase,
                             const std::vector<CopyDestination>& copies, ClientReport& report,
                             const DestinationMaker& make) {
    ArchiveFindings found;
    CheckLocal(archiveFolder, infobase, found, report);
    for (const CopyDestination& d : copies) CheckCopies(d, archiveFolder, infobase, found, report, make);
    return found;
}
