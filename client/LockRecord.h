#pragma once
// The unattended run's record that it set a base's lock: a file of ours in the base's folder,
// written before the lock is asked for and removed once the lock is lifted. A record found by a
// run that holds the base (BaseGuard.h) is one an interrupted run left: no run of ours is alive
// on that base, so the lock it names is ours to lift.
#include <optional>
#include <string>

inline constexpr wchar_t kLockRecordName[] = L"bdadmin81-backup-lock.txt";

// The record's line, who set the lock and when; nothing when there is none.
std::optional<std::wstring> ReadLockRecord(const std::wstring& folder);
// Raises base::SystemError when it cannot be written: a lock this run could not record it must
// not set.
void WriteLockRecord(const std::wstring& folder, const std::wstring& line);
// Raises base::SystemError when it cannot be removed.
void RemoveLockRecord(const std::wstring& folder);
