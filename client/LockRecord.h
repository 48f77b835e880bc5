#pragma once
// The unattended run's record that it set a base's lock: a file of ours in the base's folder,
// written before the lock is asked for and removed once the lock is lifted. A record found by a
// run that holds the base (BaseGuard.h) is one an interrupted run left: no run of ours is alive
// on that base, so the lock it names is ours to lift.
//   bdadmin81-backup-lock.txt, UTF-8, CRLF: the line for people (who set the lock and when), then
//   "seal=" and the sealed record (Seal.h): record=backup-lock, base=<the base's folder>, line=...
// Any user of the base can write that folder: only a record that unseals for this Windows user on
// this computer and names this base is ours.
#include <optional>
#include <string>

inline constexpr wchar_t kLockRecordName[] = L"bdadmin81-backup-lock.txt";

struct LockRecord {
    enum class Kind { None, Ours, NotOurs } kind = Kind::None;
    // Ours: who set the lock and when, from the sealed record. NotOurs: why not, a sentence that
    // names the file (never the file's own text).
    std::wstring text;
};

// Never raises over what the file holds.
LockRecord ReadLockRecord(const std::wstring& folder);
// A new file only: one of that name there already is left, and the call raises base::SystemError,
// as for any file that cannot be written (a lock this run could not record it must not set).
void WriteLockRecord(const std::wstring& folder, const std::wstring& line);
// Removes the record when it is ours; one that is not is left as it is and its sentence (as
// ReadLockRecord's) comes back. Raises base::SystemError when ours cannot be removed.
std::optional<std::wstring> RemoveLockRecord(const std::wstring& folder);
