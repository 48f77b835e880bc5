#pragma once
// The unattended run's record that it set a base's lock: a file of ours in the base's folder,
// written before the lock is asked for, bound to the lock's 1Cv8.CDN once it took, and removed
// once the lock is lifted. A bound record found by a run that holds the base (BaseGuard.h) beside
// the very marker it names is one an interrupted run left: no run of ours is alive on that base,
// so the lock is ours to lift.
//   bdadmin81-backup-lock.txt, UTF-8, CRLF: the line for people (who set the lock and when), then
//   "seal=" and the sealed record (Seal.h): record=backup-lock, base=<the base's folder>, line=...,
//   and once bound marker=<the marker's bytes, hex>, marker-written=<its last write time, FILETIME>.
// Any user of the base can write that folder: only a record that unseals for this Windows user on
// this computer and names this base is ours; and since a marker outlives whoever set it, a record
// of ours proves only the lock it was bound to, never one someone set after it.
#include <optional>
#include <string>

inline constexpr wchar_t kLockRecordName[] = L"bdadmin81-backup-lock.txt";

struct LockRecord {
    // Stale: ours, but not bound to the marker there now (none there, another one, or the run was
    // cut before the lock took): a leftover that proves nothing.
    enum class Kind { None, Ours, Stale, NotOurs } kind = Kind::None;
    // Ours and Stale: who set the lock and when, from the sealed record. NotOurs: why not, a
    // sentence that names the file (never the file's own text).
    std::wstring text;
};

// Never raises over what the files hold.
LockRecord ReadLockRecord(const std::wstring& folder);
// A new record, not yet bound: one of that name there already is left, and the call raises
// base::SystemError, as for any file that cannot be written (ForeignFile for something planted
// under the temporary name), since a lock this run could not record it must not set.
void WriteLockRecord(const std::wstring& folder, const std::wstring& line);
// Rewrites the record bound to the 1Cv8.CDN there now, in place of the unbound one. Raises
// base::Exception when the marker cannot be read or the record written.
void BindLockRecord(const std::wstring& folder, const std::wstring& line);
// Removes the record when it is ours (bound or stale); one that is not is left as it is and its
// sentence (as ReadLockRecord's) comes back. Raises base::SystemError when ours cannot be removed.
std::optional<std::wstring> RemoveLockRecord(const std::wstring& folder);
// Moves whatever is under the record's name to "<name>.чужой <yyyy-MM-dd HH-mm-ss>" by its own
// handle, never following a link; the new path. Raises base::Exception.
std::wstring MoveForeignLockRecordAside(const std::wstring& folder);
