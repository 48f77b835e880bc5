#include "settings/SettingsEdit.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace {

struct Line {
    size_t begin, end, next; // the text, and where the line after its line end starts
};

std::vector<Line> LinesWithEnds(std::wstring_view text) {
    std::vector<Line> lines;
    for (size_t i = 0; i < text.size();) {
        const size_t end = text.find_first_of(L"\r\n", i);
        if (end == std::wstring_view::npos) {
            lines.push_back({i, text.size(), text.size()});
            break;
        }
        const size_t next = text.compare(end, 2, L"\r\n") == 0 ? end + 2 : end + 1;
        lines.push_back({i, end, next});
        i = next;
    }
    return lines;
}

std::wstring_view Trimmed(std::wstring_view s) {
    while (!s.empty() && (s.front() == L' ' || s.front() == L'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t')) s.remove_suffix(1);
    return s;
}

bool SameNoCase(std::wstring_view a, const wchar_t* b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

// "<kind> <name>", blanks and quotes around the name as the reader takes them.
bool IsNamedSection(std::wstring_view header, std::wstring_view kind, const std::wstring& wanted) {
    const size_t n = kind.size();
    if (header.size() <= n || !SameNoCase(header.substr(0, n), std::wstring(kind).c_str()) ||
        (header[n] != L' ' && header[n] != L'\t'))
        return false;
    std::wstring_view name = Trimmed(header.substr(n));
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"') name = Trimmed(name.substr(1, name.size() - 2));
    return SameNoCase(name, wanted.c_str());
}

// [Backup] for no base; [Backup <base>] for one.
bool IsSection(std::wstring_view header, const std::wstring& base) {
    if (base.empty()) return SameNoCase(header, L"backup");
    return IsNamedSection(header, L"backup", base);
}

bool EndsLine(std::wstring_view s) { return !s.empty() && (s.back() == L'\n' || s.back() == L'\r'); }

} // namespace

namespace {

// Password= of the section the predicate takes, or the section added under its header.
template <class IsOurs>
std::wstring WithPassword(std::wstring_view text, const std::wstring& value, IsOurs isOurs, const std::wstring& header) {
    const std::wstring entry = L"Password=" + value;
    const size_t firstEnd = text.find_first_of(L"\r\n");
    const std::wstring eol = firstEnd == std::wstring_view::npos || text.compare(firstEnd, 2, L"\r\n") == 0
                                 ? L"\r\n"
                                 : std::wstring(1, text[firstEnd]);
    bool inSection = false;
    std::optional<size_t> headerNext;
    for (const Line& l : LinesWithEnds(text)) {
        const std::wstring_view line = Trimmed(text.substr(l.begin, l.end - l.begin));
        if (!line.empty() && line.front() == L'[') {
            if (inSection) break; // the section ends without the key
            inSection = line.back() == L']' && line.size() > 1 && isOurs(Trimmed(line.substr(1, line.size() - 2)));
            if (inSection) headerNext = l.next;
            continue;
        }
        const size_t eq = line.find(L'=');
        if (inSection && eq != std::wstring_view::npos && SameNoCase(Trimmed(line.substr(0, eq)), L"password"))
            return std::wstring(text.substr(0, l.begin)) + entry + std::wstring(text.substr(l.end));
    }
    if (headerNext) {
        std::wstring before(text.substr(0, *headerNext));
        if (*headerNext == text.size() && !EndsLine(before)) before += eol;
        return before + entry + eol + std::wstring(text.substr(*headerNext));
    }
    std::wstring out(text);
    if (!out.empty() && !EndsLine(out)) out += eol;
    return out + header + eol + entry + eol;
}

} // namespace

std::wstring WithBackupPassword(std::wstring_view text, const std::wstring& value, const std::wstring& base) {
    return WithPassword(
        text, value, [&](std::wstring_view header) { return IsSection(header, base); },
        base.empty() ? L"[Backup]" : L"[Backup " + base + L"]");
}

std::wstring WithMailPassword(std::wstring_view text, const std::wstring& value) {
    return WithPassword(
        text, value, [](std::wstring_view header) { return SameNoCase(header, L"mail"); }, L"[Mail]");
}

std::wstring WithCopyPassword(std::wstring_view text, const std::wstring& value, const std::wstring& name) {
    return WithPassword(
        text, value, [&](std::wstring_view header) { return IsNamedSection(header, L"copy", name); },
        L"[Copy " + name + L"]");
}
