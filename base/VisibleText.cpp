/*
 * Replaces unfit characters one for one, so a text keeps its length until a cut adds the ellipsis,
 * which makes it maxChars + 1 long.
 */
#include "base/VisibleText.h"

namespace {

constexpr wchar_t kReplacement = L'\xFFFD';

bool IsHigh(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

wchar_t VisibleChar(wchar_t c) {
    if ((c < 0x20 && c != L'\t') || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) return kReplacement;
    return c;
}

void ReplaceLoneSurrogates(std::wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // The extra step passes over the low half of a whole pair, which would otherwise be taken
        // for a lone one.
        if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) ++i;
        else if (IsHigh(text[i]) || IsLow(text[i])) text[i] = kReplacement;
    }
}

std::wstring VisibleText(std::wstring_view text, size_t maxChars) {
    const bool cut = text.size() > maxChars;
    std::wstring out(text.substr(0, maxChars));
    // A pair cut in two leaves a lone half, which the pass below makes visible.
    for (wchar_t& c : out) c = VisibleChar(c);
    ReplaceLoneSurrogates(out);
    if (cut) out += L'\x2026';
    return out;
}
