#pragma once
// The one pair of conversions between the wide strings used inside and UTF-8 at the edges.
#include <windows.h>
#include <string>
#include <string_view>

namespace base {

std::wstring Utf8ToWide(std::string_view s);
std::string WideToUtf8(std::wstring_view s);
// Text in a Windows code page (CP_ACP for the system's ANSI page).
std::wstring CodePageToWide(std::string_view s, UINT codePage);

// The text between two quote characters, each quote inside it written twice: "a""b".
std::wstring QuotedStr(std::wstring_view text, wchar_t quote = L'"');

} // namespace base
