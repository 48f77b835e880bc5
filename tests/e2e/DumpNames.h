#pragma once
// A day's dump name as the tool writes it: the user's short date, with the characters a file
// name cannot hold made "-".
#include <windows.h>

#include <string>
#include <string_view>

namespace e2e {

inline std::wstring DumpName(const SYSTEMTIME& day, const wchar_t* time = nullptr) {
    wchar_t date[128] = {};
    ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &day, nullptr, date, 128, nullptr);
    std::wstring name = date;
    for (wchar_t& c : name)
        if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) c = L'-';
    if (time) name += std::wstring(L" ") + time;
    return name + L".dt";
}

inline std::wstring TodayDumpName() {
    SYSTEMTIME today;
    ::GetLocalTime(&today);
    return DumpName(today);
}

} // namespace e2e
