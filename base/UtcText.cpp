/*
 * Converts a moment between FILETIME and fixed-width UTC text through SYSTEMTIME, so anything
 * finer than a millisecond is lost on the way.
 */
#include "UtcText.h"

#include <cwchar>

std::wstring UtcText(FILETIME t) {
    SYSTEMTIME s{};
    ::FileTimeToSystemTime(&t, &s);
    wchar_t text[32];
    ::swprintf(text, 32, L"%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute,
               s.wSecond, s.wMilliseconds);
    return text;
}

std::optional<FILETIME> UtcOfText(const std::wstring& text) {
    SYSTEMTIME s{};
    wchar_t z = 0;
    if (::swscanf(text.c_str(), L"%4hu-%2hu-%2huT%2hu:%2hu:%2hu.%3hu%lc", &s.wYear, &s.wMonth, &s.wDay, &s.wHour,
                  &s.wMinute, &s.wSecond, &s.wMilliseconds, &z) != 8 || z != L'Z')
        return std::nullopt;
    FILETIME t{};
    // The scan accepts a month 13 or an hour 25; this conversion refuses them.
    if (!::SystemTimeToFileTime(&s, &t)) return std::nullopt;
    return t;
}
