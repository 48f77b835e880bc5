#pragma once
// Text that came from a file others can write or from another process, made fit for a journal
// line: a CR or LF in it would start a line that reads like the tool's own, a NUL would cut the
// line short, an ESC would drive the console.
#include <cstddef>
#include <string>
#include <string_view>

// Controls (but the tab), C1 controls and the noncharacters U+FFFE/U+FFFF become U+FFFD.
wchar_t VisibleChar(wchar_t c);
// Surrogates that are not one half of a pair become U+FFFD.
void ReplaceLoneSurrogates(std::wstring& text);

// A quote of about a line's length: enough to name a holder or a base.
inline constexpr size_t kQuoteChars = 300;

// The text with both of the above applied, cut to maxChars with "…" after it when longer.
std::wstring VisibleText(std::wstring_view text, size_t maxChars = kQuoteChars);
