#pragma once
// The ledger of the dumps this tool made in an archive folder: Keep counts and removes only what
// it lists, so that files others put there under a dump's name push out no real dump.
//   bdadmin81-dumps.txt, UTF-8, CRLF: comment lines for people ("; ..."), then "seal=" and the
//   sealed ledger (Seal.h): record=dump-ledger, archive=<folder>, base=<folder>, and one
//   dump=<name>\t<size>\t<sha-256>\t<made, UTC yyyy-MM-ddTHH:mm:ss.fffZ> a dump, oldest first.
// Only a ledger that unseals for this Windows user on this computer and names this folder and
// this base is ours; the tool never writes over one that is not.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "basefiles/DumpFiles.h"

inline constexpr wchar_t kDumpLedgerName[] = L"bdadmin81-dumps.txt";

struct LedgerEntry {
    std::wstring name; // the file's name in the archive folder
    ULONGLONG size = 0;
    std::wstring sha256;
    FILETIME made{}; // UTC
};

class DumpLedger {
public:
    // The folder's ledger; never raises over what the file holds: one that is not ours comes
    // back so, with the sentence that says why.
    static DumpLedger Read(const std::wstring& archiveFolder, const std::wstring& baseFolder);

    bool Ours() const { return whyNotOurs_.empty(); }
    // Names the file.
    const std::wstring& WhyNotOurs() const { return whyNotOurs_; }
    // There was no ledger in the folder.
    bool Fresh() const { return fresh_; }
    std::wstring Path() const;
    std::wstring PathOf(const LedgerEntry& entry) const;
    const std::vector<LedgerEntry>& Entries() const { return entries_; }

    // Lists the file (an entry of its name goes first) with its size and hash as they are now.
    // Raises ForeignFile for a link or a file of several names, base::SystemError otherwise.
    void Add(const std::wstring& path, FILETIME made);
    // The file moved to another name keeps its entry; false when it was not listed.
    bool Rename(const std::wstring& fromPath, const std::wstring& toPath);
    void Forget(const std::wstring& name);
    // A new file under a temporary name, flushed, then put in the ledger's place. Raises
    // base::Exception.
    void Write() const;

private:
    std::wstring archive_, base_, whyNotOurs_;
    bool fresh_ = false;
    std::vector<LedgerEntry> entries_;
};

// The entries to remove so that `keep` stay, newest made first; the current one always stays.
std::vector<LedgerEntry> EntriesBeyond(std::vector<LedgerEntry> entries, unsigned keep, const std::wstring& currentName);
// The dumps of the tool's naming that a fresh ledger takes in: dated no later than today, not
// empty; oldest first, each with a time made taken from its name (no later than now).
std::vector<std::pair<OwnDump, FILETIME>> EarlierDumps(std::vector<OwnDump> dumps, const SYSTEMTIME& todayLocal,
                                                      FILETIME nowUtc);
FILETIME UtcNow();
// An entry as a ledger's line holds it after its key: name\tsize\tsha-256\tmade.
std::wstring LedgerEntryText(const LedgerEntry& entry);
// The dump= entries of a ledger's unsealed text, in its order; nothing when one of them is malformed.
std::optional<std::vector<LedgerEntry>> LedgerEntriesOf(const std::wstring& text);
