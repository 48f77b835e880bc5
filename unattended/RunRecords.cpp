/*
 * Keeps a record of each base's run and finds the latest one again. RunRecordOf fills the record
 * from the run and the dump ledger, KeepRunRecord writes it to the first folder that accepts it,
 * and FindRunRecord searches the same folders. Both take the list from RunRecordFolders, so a
 * record kept in the second folder is still found.
 */
#include "RunRecords.h"

#include "basefiles/DumpLedger.h"
#include "base/FullPath.h"

namespace {

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    // The separator is passed along, so a file in a drive's root gives "C:\" and not "C:", which
    // means the drive's current folder. A bare file name gives ".".
    return slash == std::wstring::npos ? std::wstring(L".") : FolderWithoutTrailingSeparators(path.substr(0, slash + 1));
}

// Without a separator npos + 1 wraps to 0, and the whole string is the name.
std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

// Widened before the shift, as a 32-bit value cannot be shifted by 32.
ULONGLONG Ticks(FILETIME t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

} // namespace

std::vector<std::wstring> RunRecordFolders(const BaseBackup& base, const std::wstring& settingsFile) {
    // The log's folder comes first and is the preferred one; the settings file's folder is added
    // only when it differs, so the list has one or two entries.
    std::vector<std::wstring> folders{FolderOf(base.settings.log)};
    const std::wstring beside = FolderOf(settingsFile);
    if (!SamePath(folders.front(), beside)) folders.push_back(beside);
    return folders;
}

RunRecord RunRecordOf(const BaseBackup& base, BackupExit exit, const std::wstring& dumpFile,
                      std::vector<RunCopy> copies) {
    RunRecord record{.base = base.settings.infobase, .name = base.name, .ended = UtcNow(), .exit = ExitCode(exit)};
    if (dumpFile.empty()) return record;
    record.dump = dumpFile;
    record.copies = std::move(copies);
    // Listed only once proven (with Verify=restore, once it loaded): the ledger's word is the proof.
    const DumpLedger ledger = DumpLedger::Read(base.settings.archiveFolder, base.settings.infobase);
    // Without a ledger of this base, or without an entry for the dump, the record still names the
    // dump but gets no size, hash or trial mark.
    if (!ledger.Ours()) return record;
    for (const LedgerEntry& e : ledger.Entries()) {
        if (::CompareStringOrdinal(e.name.c_str(), -1, NameOf(dumpFile).c_str(), -1, TRUE) != CSTR_EQUAL) continue;
        record.size = e.size;
        record.sha256 = e.sha256;
        record.trial = base.settings.restore;
    }
    return record;
}

void KeepRunRecord(const RunRecord& record, const BaseBackup& base, const std::wstring& settingsFile,
                   BackupJournal& journal) {
    std::wstring failures;
    for (const std::wstring& folder : RunRecordFolders(base, settingsFile)) {
        try {
            WriteRunRecord(folder, record);
            // One written record is enough; the failures gathered so far are journaled only if
            // every folder refused.
            return;
        } catch (const base::Exception& e) {
            failures += (failures.empty() ? L"" : L"; ") + e.Message();
        }
    }
    journal.Journal(L" Запись о запуске для bdadmin81.exe /status не сделана: " + failures);
}

FoundRunRecord FindRunRecord(const BaseBackup& base, const std::wstring& settingsFile) {
    FoundRunRecord newest;
    for (const std::wstring& folder : RunRecordFolders(base, settingsFile)) {
        FoundRunRecord found = ReadRunRecord(folder, base.name, base.settings.infobase);
        if (found.record) {
            // Records may lie in both folders when the first refused on some nights, so the later
            // end time wins; on a tie the log's folder keeps its place.
            if (!newest.record || Ticks(found.record->ended) > Ticks(newest.record->ended)) newest.record = std::move(found.record);
        } else if (newest.whyNot.empty()) {
            newest.whyNot = found.whyNot;
        }
    }
    // A reason noted for one folder no longer matters once the other has given a record.
    if (newest.record) newest.whyNot.clear();
    return newest;
}
