#pragma once
// The seal a trial restore puts inside its scratch base: which base it is for and which run made
// it. A later run takes a scratch base left in a folder others can write for one of its own only
// when it holds such a seal of this Windows user, for this base, of a run that is no longer alive.
#include <windows.h>

#include <optional>
#include <string>

inline constexpr wchar_t kScratchMarkName[] = L"bdadmin81-проверка.seal";

struct ScratchMark {
    std::wstring base;          // the infobase whose dump was loaded
    DWORD pid = 0;              // the run that made the scratch base
    ULONGLONG startedAt = 0;    // that process's creation time: a pid alone is reused
};

// Written into the folder through its handle, by the process that runs now. Raises
// base::SystemError with `folderPath` in its text.
void WriteScratchMark(HANDLE folder, const std::wstring& folderPath, const std::wstring& base);

// The mark inside the folder, read through its handle and never through a link; nothing when
// there is none, it is not a plain file, or its seal is not this user's.
std::optional<ScratchMark> ReadScratchMark(HANDLE folder);

// Whether the run that made the mark still runs; one that cannot be looked at is taken as alive.
bool RunAlive(const ScratchMark& mark);
