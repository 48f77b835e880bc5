#pragma once
// Writing the protected password into the settings file, the rest of it left byte for byte.
#include <string>
#include <string_view>

// The file's text with Password= of the [Backup] section set to the value: that line replaced
// (with its own line end), or a new one right after the section's header, or, in a file with no
// such section, the section added at the end. The file's line ends and BOM are kept.
std::string WithBackupPassword(std::string_view text, const std::wstring& value);

// Writes the text to a new file beside the old one, then moves it over the old: a failure half-way
// leaves the old file as it was. Raises base::SystemError.
void ReplaceFileText(const std::wstring& path, std::string_view text);
