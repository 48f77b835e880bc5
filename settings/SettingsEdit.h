#pragma once
// Writing the protected password into the settings file's text, the rest of it left as it was.
#include <string>
#include <string_view>

// The text with Password= of the [Backup] section set to the value: that line replaced (with its
// own line end), or a new one right after the section's header, or, in a text with no such
// section, the section added at the end. New lines take the text's first line end.
// With base, the same for that base's section [Backup <base>].
std::wstring WithBackupPassword(std::wstring_view text, const std::wstring& value, const std::wstring& base = {});
// The same for the [Mail] section.
std::wstring WithMailPassword(std::wstring_view text, const std::wstring& value);
// The same for the copy destination's section [Copy <name>].
std::wstring WithCopyPassword(std::wstring_view text, const std::wstring& value, const std::wstring& name);
