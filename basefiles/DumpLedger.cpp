/*
 * Keeps the sealed list of dumps in an archive folder and works out which of them are too many.
 * Read unseals the ledger file and accepts it only for the same archive and base; Add, Rename and
 * Forget then change the list in memory alone, and nothing reaches the disk until Write seals it
 * again. EntriesBeyond picks the entries past the limit, and EarlierDumps turns dumps known only
 * by their names into dated ones. File names are compared without regard to case throughout.
 */
#include "basefiles/DumpLedger.h"

#include <algorithm>
#include <cwchar>
#include <optional>

#include "basefiles/ClientPath.h"
#include "base/FullPath.h"
#include "base/Seal.h"
#include "base/Sha256.h"
#include "base/UnlinkedFile.h"
#include "base/Error.h"
#include "base/Text.h"
#include "base/UtcText.h"

namespace {

// Write seals and Read unseals with this same string, so both must go on using one constant.
constexpr wchar_t kPurpose[] = L"bdadmin81 dump-ledger";

ULONGLONG Ticks(FILETIME t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// Splits at each tab, keeping empty fields, so "a.dt\t12\tab" gives three fields and is refused.
// The digits check comes before stoull, which would otherwise accept a sign, leading blanks or
// trailing letters.
std::optional<LedgerEntry> ParseEntry(const std::wstring& value) {
    std::vector<std::wstring> fields;
    for (size_t start = 0;;) {
        const size_t tab = value.find(L'\t', start);
        fields.push_back(value.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
        if (tab == std::wstring::npos) break;
        start = tab + 1;
    }
    if (fields.size() != 4 || fields[0].empty() || fields[1].empty() ||
        fields[1].find_first_not_of(L"0123456789") != std::wstring::npos)
        return std::nullopt;
    const std::optional<FILETIME> made = UtcOfText(fields[3]);
    if (!made) return std::nullopt;
    return LedgerEntry{fields[0], std::stoull(fields[1]), fields[2], *made};
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::wstring NameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

// The field order must match ParseEntry, which reads this text back.
std::wstring LedgerEntryText(const LedgerEntry& e) {
    return e.name + L"\t" + std::to_wstring(e.size) + L"\t" + e.sha256 + L"\t" + UtcText(e.made);
}
std::optional<std::vector<LedgerEntry>> LedgerEntriesOf(const std::wstring& text) {
    std::vector<LedgerEntry> entries;
    // The last line needs no CRLF: end becomes the text's size, and start then passes it and ends
    // the loop. Lines with other keys, such as record= and archive=, are stepped over.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(start, end - start);
        if (line.rfind(L"dump=", 0) == 0) {
            std::optional<LedgerEntry> entry = ParseEntry(line.substr(5));
            // One bad entry voids the whole list, so Read never works with part of a ledger.
            if (!entry) return std::nullopt;
            entries.push_back(std::move(*entry));
        }
        start = end + 2;
    }
    return entries;
}

FILETIME UtcNow() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return now;
}

std::wstring DumpLedger::Path() const { return InFolder(archive_, kDumpLedgerName); }
std::wstring DumpLedger::PathOf(const LedgerEntry& entry) const { return InFolder(archive_, entry.name); }

// A missing file gives a fresh ledger that also counts as ours, since no reason is set. Any
// refusal leaves the entries empty and fills the reason that Ours() tests.
DumpLedger DumpLedger::Read(const std::wstring& archiveFolder, const std::wstring& baseFolder) {
    DumpLedger ledger;
    ledger.archive_ = archiveFolder;
    ledger.base_ = baseFolder;
    const std::wstring path = ledger.Path();
    const std::wstring notOurs = L"Учёт выгрузок " + path +
                                 L" записан не этой программой для этой папки и этой базы от имени этого "
                                 L"пользователя Windows на этом компьютере или изменён";
    std::string bytes;
    try {
        std::optional<std::string> read = ReadUnlinked(path, 16u << 20, L"Не удалось прочитать учёт выгрузок " + path);
        if (!read) {
            ledger.fresh_ = true;
            return ledger;
        }
        bytes = std::move(*read);
    } catch (const base::Exception& e) {
        ledger.whyNotOurs_ = e.Message();
        return ledger;
    }
    // Each step yields nothing if the one before did, so the single test below covers a missing
    // seal, a failed unsealing and a missing key. Comparing both folders refuses a ledger copied
    // here from another archive, even though its seal opens.
    const std::optional<std::wstring> sealed = ValueOf(base::Utf8ToWide(bytes), L"seal");
    const std::optional<std::wstring> text = sealed ? Unseal(kPurpose, *sealed) : std::nullopt;
    const std::optional<std::wstring> archive = text ? ValueOf(*text, L"archive") : std::nullopt;
    const std::optional<std::wstring> base = text ? ValueOf(*text, L"base") : std::nullopt;
    if (!archive || !base || !SamePath(*archive, archiveFolder) || !SamePath(*base, baseFolder)) {
        ledger.whyNotOurs_ = notOurs;
        return ledger;
    }
    if (std::optional<std::vector<LedgerEntry>> entries = LedgerEntriesOf(*text)) ledger.entries_ = std::move(*entries);
    else ledger.whyNotOurs_ = notOurs;
    return ledger;
}

// Size and hash come from one handle that shares reading only, so no one can open the file for
// writing between the two. Everything that can raise over the file comes before Forget, so a
// failure leaves the old entry in place.
void DumpLedger::Add(const std::wstring& path, FILETIME made) {
    const std::wstring what = L"Не удалось прочитать выгрузку " + path;
    base::UniqueFile file = OpenUnlinked(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, what);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) base::ThrowLastError(what);
    LedgerEntry entry{NameOf(path), static_cast<ULONGLONG>(size.QuadPart), Sha256Of(file.get(), what), made};
    Forget(entry.name);
    // Goes to the end of the list, which EntriesBeyond takes as newer when two times are equal.
    entries_.push_back(std::move(entry));
}

// Changes only the listed name; size, hash and time stay, and the file itself is not touched.
bool DumpLedger::Rename(const std::wstring& fromPath, const std::wstring& toPath) {
    for (LedgerEntry& e : entries_) {
        if (!SameName(e.name, NameOf(fromPath))) continue;
        e.name = NameOf(toPath);
        return true;
    }
    return false;
}

void DumpLedger::Forget(const std::wstring& name) {
    std::erase_if(entries_, [&](const LedgerEntry& e) { return SameName(e.name, name); });
}

// Does not look at Ours() itself, so that check belongs to the caller.
void DumpLedger::Write() const {
    std::wstring text = L"record=dump-ledger\r\narchive=" + FolderWithoutTrailingSeparators(archive_) +
                        L"\r\nbase=" + FolderWithoutTrailingSeparators(base_);
    std::wstring readable = L"; Выгрузки, сделанные программой bdadmin81 в этой папке; только их она удаляет по "
                            L"настройке Keep. Файл запечатан: изменённый, он перестаёт быть файлом программы\r\n";
    for (const LedgerEntry& e : entries_) {
        // Each entry brings its own leading CRLF because the text before it ends without one.
        text += L"\r\ndump=" + LedgerEntryText(e);
        readable += L"; " + e.name + L", " + std::to_wstring(e.size) + L" байт, " + UtcText(e.made) + L"\r\n";
    }
    // The readable lines stay outside the seal, and Read takes nothing from them: the list comes
    // back from the seal= value alone.
    const std::string bytes = base::WideToUtf8(readable + L"seal=" + Seal(kPurpose, text) + L"\r\n");
    const std::wstring path = Path();
    // The process id keeps two running copies from sharing a temporary file.
    const std::wstring temporary = InFolder(archive_, L"bdadmin81-dumps." + std::to_wstring(::GetCurrentProcessId()) +
                                                          L".tmp");
    const std::wstring what = L"Не удалось записать учёт выгрузок " + path;
    WriteInPlace(path, temporary, bytes, true, what);
}

std::vector<LedgerEntry> EntriesBeyond(std::vector<LedgerEntry> entries, unsigned keep, const std::wstring& currentName) {
    // Newest made first; of two made at one moment the later line is the newer.
    std::vector<size_t> order(entries.size());
    // Positions are sorted instead of entries, because the position in the ledger decides between
    // equal times.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const ULONGLONG ta = Ticks(entries[a].made), tb = Ticks(entries[b].made);
        return ta != tb ? ta > tb : a > b;
    });
    const bool hasCurrent = std::any_of(entries.begin(), entries.end(),
                                        [&](const LedgerEntry& e) { return SameName(e.name, currentName); });
    // The current dump takes one of the places whatever its age. With keep 2, current A made at
    // 10, and B and C both made at 12, the order is C, B, A: C fills the second place and only B
    // is returned. With keep 0 the current one is still not returned.
    unsigned kept = hasCurrent ? 1 : 0;
    std::vector<LedgerEntry> beyond;
    for (size_t i : order) {
        if (SameName(entries[i].name, currentName)) continue;
        if (kept < keep) ++kept;
        else beyond.push_back(entries[i]);
    }
    return beyond;
}

std::vector<std::pair<OwnDump, FILETIME>> EarlierDumps(std::vector<OwnDump> dumps, const SYSTEMTIME& todayLocal,
                                                      FILETIME nowUtc) {
    // Makes days comparable as plain numbers: 9 March 2024 becomes 20240309.
    const auto dayKey = [](const SYSTEMTIME& t) { return t.wYear * 10000u + t.wMonth * 100u + t.wDay; };
    std::vector<std::pair<OwnDump, FILETIME>> earlier;
    for (OwnDump& d : dumps) {
        if (dayKey(d.day) > dayKey(todayLocal)) continue;
        SYSTEMTIME local = d.day;
        // Second 45296 becomes 12:34:56. A value of 86400 or more is held at 23:59:59, as
        // SYSTEMTIME has no hour 24.
        const int second = std::min(d.secondOfDay, 24 * 3600 - 1);
        local.wHour = static_cast<WORD>(second / 3600);
        local.wMinute = static_cast<WORD>(second / 60 % 60);
        local.wSecond = static_cast<WORD>(second % 60);
        // The attempt number serves as milliseconds, so dumps of one second keep their order. The
        // cap of 998 leaves room for the extra one that puts a held-back 24:00:00 after the same
        // attempt at 23:59:59, and the sum stays within 999.
        local.wMilliseconds = static_cast<WORD>(std::min(d.attempt, 998) + (d.secondOfDay >= 24 * 3600 ? 1 : 0));
        SYSTEMTIME utc{};
        FILETIME made{};
        // The null zone means the computer's current one. A name whose time can't be converted is
        // left out.
        if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !::SystemTimeToFileTime(&utc, &made)) continue;
        // A time later today is pulled back to now; several such dumps then tie, and the stable
        // sort keeps them in the order given.
        if (Ticks(made) > Ticks(nowUtc)) made = nowUtc;
        earlier.emplace_back(std::move(d), made);
    }
    std::stable_sort(earlier.begin(), earlier.end(),
                     [](const auto& a, const auto& b) { return Ticks(a.second) < Ticks(b.second); });
    return earlier;
}
