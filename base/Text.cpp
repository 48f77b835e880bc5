/*
 * Converts between UTF-16 and byte encodings and quotes text. Each conversion calls the system
 * twice, first for the length and then to fill a string of that size. Empty input returns early,
 * because the API treats a zero length as an error.
 */
#include "Text.h"

namespace base {

std::wstring CodePageToWide(std::string_view s, UINT codePage) {
    if (s.empty()) return {};
    int n = ::MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

std::wstring Utf8ToWide(std::string_view s) { return CodePageToWide(s, CP_UTF8); }

std::string WideToUtf8(std::wstring_view s) {
    if (s.empty()) return {};
    int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring QuotedStr(std::wstring_view text, wchar_t quote) {
    std::wstring out(1, quote);
    out.reserve(text.size() + 2);
    // With the default quote, a"b comes out as "a""b".
    for (wchar_t c : text) {
        if (c == quote) out += quote;
        out += c;
    }
    return out + quote;
}

} // namespace base
