#pragma once
// The journal as the user reads it: one message per line, the time stamp in front cut off.
#include <cwctype>
#include <string>
#include <vector>

#include "BdAdminRun.h"
#include "Driver.h"

// The stamp is the short date, then a blank and the time unless it is midnight; the message
// follows it directly and starts with a blank. Neither part of the stamp holds a blank.
inline std::wstring JournalMessage(const std::wstring& line) {
    size_t end = line.find(L' ');
    if (end == std::wstring::npos) return {};
    size_t next = line.find(L' ', end + 1);
    std::wstring token = line.substr(end + 1, next == std::wstring::npos ? std::wstring::npos : next - end - 1);
    bool isTime = !token.empty() && std::iswdigit(token.front());
    for (wchar_t c : token) isTime = isTime && (std::iswdigit(c) || c == L':' || c == L'.');
    if (isTime) end = next;
    return end == std::wstring::npos ? std::wstring() : line.substr(end);
}

inline std::vector<std::wstring> JournalMessages(const BdAdminRun& run) {
    std::vector<std::wstring> messages;
    const std::wstring text = run.TextOf(ids::RzMemo1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        if (end > start) messages.push_back(JournalMessage(text.substr(start, end - start)));
        start = end + 2;
    }
    return messages;
}
