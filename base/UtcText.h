#pragma once
// The one text of a moment in the tool's own records: UTC as yyyy-MM-ddTHH:mm:ss.fffZ, and back.
#include <windows.h>

#include <optional>
#include <string>

std::wstring UtcText(FILETIME t);
std::optional<FILETIME> UtcOfText(const std::wstring& text);
