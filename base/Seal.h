#pragma once
// A small key=value text sealed with the data protection key of the Windows user who runs the
// tool, on this computer, for one purpose: only that user there can make a seal that opens, and a
// seal made for one purpose opens for no other. Files of ours in folders others can write carry
// their facts under such a seal, so that what anyone else writes there is known for theirs.
#include <optional>
#include <string>
#include <string_view>

// Base64 of the sealed text, one line. Raises base::SystemError when the system cannot seal.
std::wstring Seal(const std::wstring& purpose, const std::wstring& text);
// The text, or nothing when the seal is not one made by this user on this computer for this
// purpose, or has been changed.
std::optional<std::wstring> Unseal(const std::wstring& purpose, std::wstring_view sealed);

// The values of a key=value text, one pair a line (CRLF or LF); a value runs to the line's end.
std::optional<std::wstring> ValueOf(std::wstring_view text, std::wstring_view key);
