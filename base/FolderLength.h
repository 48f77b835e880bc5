#pragma once
// The system's limit for a current directory (and so for the working folder of a new process):
// fewer than MAX_PATH characters with its final backslash. Windows refuses a longer one with
// ERROR_FILENAME_EXCED_RANGE; Wine takes some and then hangs on them, so it is refused before.
#include <windows.h>

#include <string>

inline bool FitsAsCurrentFolder(const std::wstring& folder) {
    const bool endsInSeparator = !folder.empty() && folder.back() == L'\\';
    return folder.size() + (endsInSeparator ? 0 : 1) < MAX_PATH;
}
