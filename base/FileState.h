#pragma once
// What a file looks like before and after a client run: whether the run wrote it is told by the
// file's own state changing, not by this machine's clock (a share's server may keep another time).
#include <windows.h>

#include <cstdint>
#include <string>

struct FileState {
    bool exists = false; // a file, not a folder
    std::uint64_t size = 0;
    FILETIME written{};

    bool operator==(const FileState& o) const noexcept {
        return exists == o.exists && size == o.size && written.dwLowDateTime == o.written.dwLowDateTime &&
               written.dwHighDateTime == o.written.dwHighDateTime;
    }
};

FileState StateOf(const std::wstring& file);
// Present now and not as it was: the run wrote it.
bool WrittenBetween(const FileState& before, const FileState& after);
