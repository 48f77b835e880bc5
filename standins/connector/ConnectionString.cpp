/*
 * Splits a connection string into file, user and password. ParseConnectionString moves one
 * position through the text, reads a key up to its equals sign and lets ReadValue carry the
 * position past the value and its separator. A malformed field throws a Fault, so no partial
 * result comes back.
 */
#include "ConnectionString.h"

#include "Dispatch.h"

namespace connector {
namespace {

const wchar_t kBadString[] = L"Неверные или отсутствующие параметры соединения с информационной базой";

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trimmed(std::wstring_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads the value that starts at pos and leaves pos after its closing ";" (or at the end).
std::wstring ReadValue(std::wstring_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    std::wstring value;
    if (pos < text.size() && text[pos] == L'"') {
        // A doubled quote adds one quote and steps over both, so "a""b" in quotes gives a"b. A
        // lone quote ends the value, and text that runs out before it is refused.
        for (++pos;; ++pos) {
            if (pos >= text.size()) throw Fault(E_FAIL, kBadString);
            if (text[pos] != L'"') value += text[pos];
            else if (pos + 1 < text.size() && text[pos + 1] == L'"') value += text[++pos];
            else break;
        }
        ++pos;
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        // After the closing quote just blanks may stand before the separator or the end.
        if (pos < text.size() && text[pos] != L';') throw Fault(E_FAIL, kBadString);
    } else {
        size_t end = text.find(L';', pos);
        if (end == std::wstring_view::npos) end = text.size();
        value = Trimmed(text.substr(pos, end - pos));
        pos = end;
    }
    if (pos < text.size()) ++pos;
    return value;
}

} // namespace

ConnectionFields ParseConnectionString(std::wstring_view text) {
    ConnectionFields fields;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == L';' || IsBlank(text[pos])) {
            ++pos;
            continue;
        }
        size_t equals = text.find(L'=', pos);
        // An equals sign behind a ";" belongs to a later field: in "abc;File=x" the key would read
        // "abc;File", so the string is refused.
        if (equals == std::wstring_view::npos || text.substr(pos, equals - pos).find(L';') != std::wstring_view::npos)
            throw Fault(E_FAIL, kBadString);
        std::wstring key(Trimmed(text.substr(pos, equals - pos)));
        pos = equals + 1;
        std::wstring value = ReadValue(text, pos);
        // A key given twice keeps its last value.
        if (SameName(key, L"File")) fields.file = std::move(value);
        else if (SameName(key, L"Usr")) fields.user = std::move(value);
        else if (SameName(key, L"Pwd")) fields.password = std::move(value);
    }
    return fields;
}

} // namespace connector
