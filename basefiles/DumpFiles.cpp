/*
 * Finds the dumps in a folder that bear this tool's names and picks those to remove. Each name is
 * parsed from its end: an optional number, an optional time, and a remainder that must be a date
 * in the user's short format. The date is written out again and compared with the name, so a file
 * that merely resembles a dump is not offered for removal. DumpsBeyond then sorts what was found
 * from newest to oldest and returns the paths past the limit; it deletes nothing itself.
 */
#include "basefiles/DumpFiles.h"

#include <algorithm>
#include <cwctype>
#include <optional>

#include "basefiles/ClientPath.h"
#include "base/Handle.h"

namespace {

// 86400, one more than 23:59:59 gives (86399), so a dump without a time sorts as the newest of its
// day.
constexpr int kEndOfDay = 24 * 3600;

bool SameNoCase(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The order of the day, month and year fields in a short date picture; empty for a picture
// that names months or days in words, whose dates cannot be read back from digits.
std::wstring FieldOrder(const std::wstring& picture) {
    std::wstring order;
    bool quoted = false;
    for (size_t i = 0; i < picture.size(); ++i) {
        const wchar_t c = picture[i];
        // Letters inside quotes are literal text in a date picture, not fields.
        if (c == L'\'') quoted = !quoted;
        if (quoted || (c != L'd' && c != L'M' && c != L'y')) continue;
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        // Three or more letters stand for a name, such as "MMM" for a month's.
        if ((c == L'd' || c == L'M') && run > 2) return {};
        if (order.find(c) == std::wstring::npos) order += c;
        i += run - 1;
    }
    // "dd.MM.yyyy" gives "dMy". Repeated fields are added once, so three characters mean that day,
    // month and year are all present.
    return order.size() == 3 ? order : std::wstring();
}

std::optional<SYSTEMTIME> DayOf(const std::wstring& name, const FormatSettings& format) {
    const std::wstring order = FieldOrder(format.shortDate);
    if (order.empty()) return std::nullopt;
    std::vector<int> numbers;
    for (size_t i = 0; i < name.size();) {
        if (!std::iswdigit(name[i])) {
            ++i;
            continue;
        }
        // At most five digits are taken at a time, which keeps stoi within range. A longer run
        // falls into pieces: "20240501" gives 20240 and 501, two numbers, and is refused below.
        size_t j = i;
        while (j < name.size() && std::iswdigit(name[j]) && j - i < 5) ++j;
        numbers.push_back(std::stoi(name.substr(i, j - i)));
        i = j;
    }
    if (numbers.size() != 3) return std::nullopt;
    SYSTEMTIME day{};
    for (size_t k = 0; k < 3; ++k) {
        const int n = numbers[k];
        if (order[k] == L'd') day.wDay = static_cast<WORD>(n);
        if (order[k] == L'M') day.wMonth = static_cast<WORD>(n);
        // A two-digit year is read as 20xx: 24 becomes 2024.
        if (order[k] == L'y') day.wYear = static_cast<WORD>(n < 100 ? 2000 + n : n);
    }
    FILETIME valid{};
    // Refuses days that do not exist, such as 31 February, before they are formatted.
    if (!::SystemTimeToFileTime(&day, &valid)) return std::nullopt;
    // Only a name this tool would write for that day is its own.
    if (DumpDateName(ShortDateText(day, format)) != name) return std::nullopt;
    return day;
}

bool TwoDigits(std::wstring_view s, int& value) {
    if (s.size() != 2 || !std::iswdigit(s[0]) || !std::iswdigit(s[1])) return false;
    value = (s[0] - L'0') * 10 + (s[1] - L'0');
    return true;
}

// Strips the stem from the right. "01.05.2024 14-03-09 (2)" gives attempt 2, then second 14 * 3600
// + 3 * 60 + 9 = 50589, and leaves "01.05.2024" for DayOf.
std::optional<OwnDump> Parse(std::wstring stem, const FormatSettings& format) {
    OwnDump dump;
    dump.secondOfDay = kEndOfDay;
    // " (n)" after the time, then " HH-MM-SS".
    if (stem.size() > 4 && stem.back() == L')') {
        const size_t open = stem.rfind(L" (");
        if (open == std::wstring::npos) return std::nullopt;
        // The 3 taken off are the space and the opening parenthesis before the number and the
        // closing one after it.
        const std::wstring n = stem.substr(open + 2, stem.size() - open - 3);
        // Digits only and no more than four, so stoi can neither throw nor overflow.
        if (n.empty() || n.size() > 4 || n.find_first_not_of(L"0123456789") != std::wstring::npos) return std::nullopt;
        dump.attempt = std::stoi(n);
        stem.resize(open);
    }
    int h = 0, m = 0, s = 0;
    if (stem.size() > 9 && stem[stem.size() - 9] == L' ' && stem[stem.size() - 6] == L'-' &&
        stem[stem.size() - 3] == L'-' && TwoDigits(std::wstring_view(stem).substr(stem.size() - 8, 2), h) &&
        TwoDigits(std::wstring_view(stem).substr(stem.size() - 5, 2), m) &&
        TwoDigits(std::wstring_view(stem).substr(stem.size() - 2, 2), s) && h < 24 && m < 60 && s < 60) {
        dump.secondOfDay = h * 3600 + m * 60 + s;
        stem.resize(stem.size() - 9);
    } else if (dump.attempt) {
        return std::nullopt; // a number only ever follows a time
    }
    const std::optional<SYSTEMTIME> day = DayOf(stem, format);
    if (!day) return std::nullopt;
    dump.day = *day;
    return dump;
}

// Orders days as one number: 1 May 2024 is 20240501.
ULONGLONG DayKey(const SYSTEMTIME& t) { return t.wYear * 10000ull + t.wMonth * 100ull + t.wDay; }

} // namespace

std::vector<OwnDump> OwnDumps(const std::wstring& folder, const FormatSettings& format) {
    std::vector<OwnDump> dumps;
    WIN32_FIND_DATAW found;
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\') base += L'\\';
    base::UniqueFind search(::FindFirstFileW((base + L"*").c_str(), &found));
    if (!search) return dumps;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring name = found.cFileName;
        // The extension matches in any case, but the date before it must match exactly.
        if (name.size() <= 3 || !SameNoCase(std::wstring_view(name).substr(name.size() - 3), L".dt")) continue;
        if (std::optional<OwnDump> dump = Parse(name.substr(0, name.size() - 3), format)) {
            dump->path = base + name;
            dump->written = found.ftLastWriteTime;
            dumps.push_back(std::move(*dump));
        }
    } while (::FindNextFileW(search.get(), &found));
    return dumps;
}

std::vector<std::wstring> DumpsBeyond(std::vector<OwnDump> dumps, unsigned keep, const std::wstring& current) {
    std::sort(dumps.begin(), dumps.end(), [](const OwnDump& a, const OwnDump& b) {
        // Newest first by what the name says; the write time decides only when day, time and
        // number are all equal.
        if (DayKey(a.day) != DayKey(b.day)) return DayKey(a.day) > DayKey(b.day);
        if (a.secondOfDay != b.secondOfDay) return a.secondOfDay > b.secondOfDay;
        if (a.attempt != b.attempt) return a.attempt > b.attempt;
        return ::CompareFileTime(&a.written, &b.written) > 0;
    });
    std::vector<std::wstring> beyond;
    unsigned kept = 0;
    // Paths are compared as text without regard to case, so `current` must spell the folder as
    // OwnDumps was given it.
    const bool hasCurrent = std::any_of(dumps.begin(), dumps.end(),
                                        [&](const OwnDump& d) { return SameNoCase(d.path, current); });
    // The current dump takes one of the places: with keep 3, two others stay when it is in the
    // list and three when it is not. With keep 0 it is still not returned.
    if (hasCurrent) ++kept;
    for (const OwnDump& d : dumps) {
        if (SameNoCase(d.path, current)) continue;
        if (kept < keep) ++kept;
        else beyond.push_back(d.path);
    }
    return beyond;
}
