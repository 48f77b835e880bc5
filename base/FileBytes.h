#pragma once
// A whole small file into memory.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

// The file's bytes; nothing for a file (or folder) that is not there. Raises base::InOutError with
// the system's code when it cannot be read, and with ERROR_FILE_TOO_LARGE, before reading, for a
// file longer than maxBytes.
std::optional<std::string> ReadFileBytes(const std::wstring& path, size_t maxBytes);
// The same for a file already open for reading (at its start).
std::string ReadOpenFileBytes(HANDLE file, size_t maxBytes);
