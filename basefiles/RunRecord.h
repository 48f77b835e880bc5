#pragma once
// What the last /backup run of a base did, for /status: a small file of ours beside the base's
// log, written after each run of the base, sealed like the lock record (Seal.h), so that /status
// never takes a file others wrote there for the night's word.
//   bdadmin81-status.txt (a file with [Backup] alone) or bdadmin81-status-<name>.txt ([Backup
//   <name>], the characters no file name holds written %XX), UTF-8, CRLF: lines for people
//   ("; ..."), then "seal=" and the sealed record: record=run, base=<the base's folder>,
//   name=<section name>, ended=<UTC>, exit=<code>, and for a dump this run made dump=<full path>,
//   size=, sha256= (as the ledger lists it; empty when not listed), trial=yes|no (loaded into a
//   scratch base), and one copy=<destination>\t<name>\t<made, UTC> a copy of it.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct RunCopy {
    std::wstring destination, name;
    FILETIME made{}; // UTC
};

struct RunRecord {
    std::wstring base;     // the infobase's folder
    std::wstring name;     // its section's name; empty for [Backup] alone
    FILETIME ended{};      // UTC
    int exit = 0;
    std::wstring dump;     // full path; empty when the run kept none
    ULONGLONG size = 0;
    std::wstring sha256;   // empty: the ledger did not list it
    bool trial = false;    // proven by a trial load
    std::vector<RunCopy> copies;
};

// The record's file name for a base's section name.
std::wstring RunRecordName(const std::wstring& sectionName);

// Written whole under a temporary name, then put in place. Raises base::Exception naming the file.
void WriteRunRecord(const std::wstring& folder, const RunRecord& record);

// The record there for this base, or why there is none to trust. Never raises over the file.
struct FoundRunRecord {
    std::optional<RunRecord> record;
    std::wstring whyNot; // a sentence naming the file, when one is there but not ours; empty else
};
FoundRunRecord ReadRunRecord(const std::wstring& folder, const std::wstring& sectionName, const std::wstring& baseFolder);

