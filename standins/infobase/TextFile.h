#pragma once
// Whole-file reads and writes of the stand-in's small UTF-8 text files; failures throw standin::Error.
#include "Infobase.h"

#include <windows.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// The file's bytes, or nothing when it does not exist.
std::optional<std::string> ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, std::string_view bytes);

// The file opened for reading and writing with no sharing, waiting up to waitMs while another
// process or thread holds it: the share mode is the lock between concurrent writers.
HANDLE OpenExclusive(const std::wstring& path, DWORD waitMs = 5000);
// Appends the bytes under that lock, creating the file when needed.
void AppendExclusive(const std::wstring& path, std::string_view bytes);

// UTF-8 text, a leading BOM dropped.
std::wstring DecodeUtf8(std::string_view bytes);
// Lines split at LF with a CR before it dropped; a final line end adds no empty line.
std::vector<std::wstring> SplitLines(std::wstring_view text);
// UTF-8, every line closed by CRLF.
std::string EncodeLines(const std::vector<std::wstring>& lines);

// "<prefix> <path>: <system text>" for a failed file operation.
[[noreturn]] void ThrowFileError(const std::wstring& path, DWORD code);

} // namespace standin
