/*
 * Turns the raw values of a settings file into checked BackupSettings, one per base. BasesToBackUp
 * handles a whole file: without named sections it converts [Backup] alone; with them it lays each
 * base's section over the shared [Backup], converts the result with BackupSettingsOf and then
 * compares the bases with each other. The small parsers each take one SettingValue and either
 * return a usable value or stop through Fail, which throws a BackupSettingsError. So the first
 * fault found ends the work, and no half-filled result is returned.
 */
#include "settings/BackupSettings.h"

#include <algorithm>

#include <cwchar>
#include <utility>

#include "base/FullPath.h"
#include "settings/Protect.h"

namespace {

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// No Windows path holds a quote; a value written in quotes, as on a command line, names no file.
bool Quoted(const SettingValue& value) { return value.text.find(L'"') != std::wstring::npos; }

// A relative path means the settings file's folder, not wherever the task happens to start.
std::wstring PathOf(const SettingValue& value, const std::wstring& file) {
    return FullPathFrom(FolderOf(file), value.text);
}

[[noreturn]] void Fail(SettingsFault fault, const std::wstring& file, size_t line, const std::wstring& what) {
    std::wstring where = L"Ошибка в файле настроек \"" + file + L"\"";
    if (line) where += L", строка " + std::to_wstring(line);
    throw BackupSettingsError(fault, where + L": " + what);
}

std::wstring SetPasswordHint(const std::wstring& file) {
    return L"запишите его командой bdadmin81.exe /set-password \"" + file + L"\"";
}

const std::wstring& Required(const std::optional<SettingValue>& value, const wchar_t* key, const std::wstring& file,
                             size_t sectionLine) {
    // A key that is present but empty is reported at its own line, a missing key at the section's
    // header.
    if (!value || value->text.empty())
        Fail(SettingsFault::Malformed, file, value ? value->line : sectionLine,
             std::wstring(L"в разделе [Backup] не задан ключ ") + key);
    return value->text;
}

bool YesNo(const SettingValue& value, const std::wstring& file) {
    // The comparison is ordinal and ignores case, so "YES" and "Да" are accepted under any system
    // language. Anything else, an empty value too, is an error and not a silent no.
    for (const wchar_t* yes : {L"yes", L"да", L"1", L"true"})
        if (::CompareStringOrdinal(value.text.c_str(), -1, yes, -1, TRUE) == CSTR_EQUAL) return true;
    for (const wchar_t* no : {L"no", L"нет", L"0", L"false"})
        if (::CompareStringOrdinal(value.text.c_str(), -1, no, -1, TRUE) == CSTR_EQUAL) return false;
    Fail(SettingsFault::Malformed, file, value.line, L"Lock должен быть yes или no, а не " + value.text.substr(0, 40));
}

bool RestoreOrFile(const SettingValue& value, const std::wstring& file) {
    if (::CompareStringOrdinal(value.text.c_str(), -1, L"restore", -1, TRUE) == CSTR_EQUAL) return true;
    if (::CompareStringOrdinal(value.text.c_str(), -1, L"file", -1, TRUE) == CSTR_EQUAL) return false;
    Fail(SettingsFault::Malformed, file, value.line,
         L"Verify должен быть restore или file, а не " + value.text.substr(0, 40));
}

unsigned WholeNumber(const SettingValue& value, const std::wstring& file) {
    const std::wstring& t = value.text;
    // At most six digits, so the largest value is 999999 and the conversion cannot overflow.
    // Signs, spaces and fractions are refused by the digit check.
    if (t.empty() || t.size() > 6 || t.find_first_not_of(L"0123456789") != std::wstring::npos)
        Fail(SettingsFault::Malformed, file, value.line, L"Keep должен быть целым числом от 0, а не " + t.substr(0, 40));
    return static_cast<unsigned>(std::wcstoul(t.c_str(), nullptr, 10));
}

// Minutes, a decimal point or comma allowed: "60", "1.5", "0,05".
DWORD Minutes(const SettingValue& value, const std::wstring& file) {
    std::wstring t = value.text;
    for (wchar_t& c : t)
        if (c == L',') c = L'.';
    wchar_t* end = nullptr;
    const double minutes = std::wcstod(t.c_str(), &end);
    // The character check shuts out signs, exponents and words such as inf that wcstod would
    // accept; *end catches a second point, as in 1.2.3. One week is the ceiling: 10080 minutes are
    // 604800000 ms, which fits a DWORD.
    if (t.empty() || t.find_first_not_of(L"0123456789.") != std::wstring::npos || *end || !(minutes > 0) ||
        minutes > 7 * 24 * 60)
        Fail(SettingsFault::Malformed, file, value.line,
             L"Timeout должен быть числом минут больше 0 (не больше недели), а не " + value.text.substr(0, 40));
    // Minutes to milliseconds, rounded to the nearest: 1.5 gives 90000.
    return static_cast<DWORD>(minutes * 60000 + 0.5);
}

// Hours, a decimal point or comma allowed, at most a year.
unsigned AgeMinutes(const SettingValue& value, const std::wstring& file) {
    std::wstring t = value.text;
    for (wchar_t& c : t)
        if (c == L',') c = L'.';
    wchar_t* end = nullptr;
    const double hours = std::wcstod(t.c_str(), &end);
    if (t.empty() || t.find_first_not_of(L"0123456789.") != std::wstring::npos || *end || !(hours > 0) ||
        hours > 366 * 24)
        Fail(SettingsFault::Malformed, file, value.line,
             L"MaxAge должен быть числом часов больше 0 (не больше года), а не " + value.text.substr(0, 40));
    // Rounded to whole minutes but never 0: 1.5 hours give 90, while 0.001 hours would round to 0
    // and give 1.
    return std::max(1u, static_cast<unsigned>(hours * 60 + 0.5));
}

} // namespace

// An empty or quoted value is passed over here, not reported: first Log is tried, then the fixed
// file name in ArchiveFolder, then the same name beside the settings file. BackupSettingsOf is
// what refuses the quotes.
std::wstring BackupLogPath(const BackupValues& b, const std::wstring& file) {
    if (b.log && !b.log->text.empty() && !Quoted(*b.log)) return PathOf(*b.log, file);
    if (b.archiveFolder && !b.archiveFolder->text.empty() && !Quoted(*b.archiveFolder))
        return InFolder(PathOf(*b.archiveFolder, file), kBackupLogName);
    return InFolder(FolderOf(file), kBackupLogName);
}

BackupSettings BackupSettingsOf(const SettingsFileValues& values, const std::wstring& file, Passwords passwords,
                                const std::wstring& baseName) {
    const BackupValues& b = values.backup;
    if (!b.line) Fail(SettingsFault::Malformed, file, 0, L"нет раздела [Backup]");
    BackupSettings s;
    // These two calls are made for the check alone, and their results are dropped. They must come
    // before the lines below that dereference infobase and archiveFolder.
    Required(b.infobase, L"Infobase", file, b.line);
    Required(b.archiveFolder, L"ArchiveFolder", file, b.line);
    for (const auto& [value, key] : {std::pair{&b.infobase, L"Infobase"}, std::pair{&b.archiveFolder, L"ArchiveFolder"},
                                     std::pair{&b.log, L"Log"}, std::pair{&b.verifyFolder, L"VerifyFolder"}})
        if (*value && Quoted(**value))
            Fail(SettingsFault::Malformed, file, (*value)->line,
                 std::wstring(key) + L" записан в кавычках; путь пишется без кавычек, даже с пробелами: " + key + L"=" +
                     (*value)->text.substr(0, 40));
    s.infobase = FolderWithoutTrailingSeparators(PathOf(*b.infobase, file));
    s.archiveFolder = FolderWithoutTrailingSeparators(PathOf(*b.archiveFolder, file));
    // Keep would take the base's own files for old dumps, and each dump would hold the ones before.
    if (SameOrInside(s.infobase, s.archiveFolder))
        Fail(SettingsFault::Malformed, file, b.archiveFolder->line,
             L"папка архива " + s.archiveFolder + L" — это папка информационной базы " + s.infobase +
                 L" или папка внутри неё; укажите в ArchiveFolder папку вне базы");
    // An absent optional key leaves the default that BackupSettings starts with.
    if (b.user) s.user = b.user->text;
    if (b.lock) s.lock = YesNo(*b.lock, file);
    if (b.keep) s.keep = WholeNumber(*b.keep, file);
    if (b.timeout) s.timeoutMs = Minutes(*b.timeout, file);
    if (b.maxAge) s.maxAgeMinutes = AgeMinutes(*b.maxAge, file);
    s.log = BackupLogPath(b, file);
    if (b.verify) s.restore = RestoreOrFile(*b.verify, file);
    if (b.verifyFolder && !b.verifyFolder->text.empty()) {
        s.verifyFolder = FolderWithoutTrailingSeparators(PathOf(*b.verifyFolder, file));
        // The scratch base is removed whole at the end: never inside the base it checks.
        if (SameOrInside(s.infobase, s.verifyFolder))
            Fail(SettingsFault::Malformed, file, b.verifyFolder->line,
                 L"папка пробной загрузки " + s.verifyFolder + L" — это папка информационной базы или папка внутри "
                 L"неё; укажите в VerifyFolder папку вне базы");
    }

    // The password comes last: a file with other faults is mended first.
    if (passwords == Passwords::Skip) return s;
    // A missing, a clear and an unreadable password carry different SettingsFault values, so a
    // caller can tell them apart; each message ends with the command that stores a new one.
    if (!b.password || b.password->text.empty())
        Fail(SettingsFault::NoPassword, file, b.password ? b.password->line : b.line,
             L"пароль (Password) не задан; " + SetPasswordHint(file));
    if (!IsProtected(b.password->text))
        Fail(SettingsFault::ClearPassword, file, b.password->line,
             L"пароль записан открытым текстом, так его хранить нельзя; " + SetPasswordHint(file));
    try {
        s.password = UnprotectPassword(b.password->text);
    } catch (const base::Exception& e) {
        Fail(SettingsFault::UnreadablePassword, file, b.password->line,
             e.Message() + L"; пароль записан другим пользователем Windows или на другом компьютере: " +
                 SetPasswordHint(file));
    }
    // The copies are worked out from the finished paths and Keep, so they come after them. A call
    // with Passwords::Skip has returned by now and leaves s.copies unfilled.
    if (b.copyTo)
        s.copies = CopyDestinationsOf(values, *b.copyTo, {baseName, s.infobase, s.archiveFolder, s.keep}, file);
    return s;
}

namespace {

// A base's section over the defaults: each key it gives wins; its header is the section's line.
BackupValues Over(const BackupValues& defaults, const BackupValues& own) {
    BackupValues v = defaults;
    // BackupSettingsOf takes a line of 0 for a missing section, so with the base's own line set
    // here a file needs no plain [Backup].
    v.line = own.line;
    // A new key in BackupValues must be added to this list, or a base's own value for it would be
    // ignored. With Keep=14 shared and Keep=7 in the base, 7 is used; a base without Keep gets 14.
    for (auto field : {&BackupValues::infobase, &BackupValues::archiveFolder, &BackupValues::user,
                       &BackupValues::password, &BackupValues::lock, &BackupValues::keep, &BackupValues::timeout,
                       &BackupValues::log, &BackupValues::verify, &BackupValues::verifyFolder, &BackupValues::maxAge,
                       &BackupValues::copyTo})
        if (own.*field) v.*field = own.*field;
    return v;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

} // namespace

std::vector<BaseBackup> BasesToBackUp(const SettingsFileValues& values, const std::wstring& file,
                                      const std::vector<std::wstring>& names, Passwords passwords) {
    std::vector<BaseBackup> all;
    if (values.bases.empty()) {
        if (!names.empty())
            Fail(SettingsFault::Malformed, file, 0,
                 L"нет раздела [Backup " + names.front().substr(0, 40) + L"]: в файле нет разделов баз");
        all.push_back({L"", BackupSettingsOf(values, file, passwords), BackupLogPath(values.backup, file)});
        return all;
    }
    // With named bases, [Backup] holds what they share: a base's own folders are its own.
    for (const auto& [value, key] : {std::pair{&values.backup.infobase, L"Infobase"},
                                     std::pair{&values.backup.archiveFolder, L"ArchiveFolder"}})
        if (*value)
            Fail(SettingsFault::Malformed, file, (*value)->line,
                 std::wstring(key) + L" задаётся в разделе своей базы [Backup <имя>], а не в общем [Backup]");
    // The pointers go into values.bases, which stays unchanged during the call; the last loop
    // finds a base by that address.
    std::vector<const NamedBackupValues*> chosen;
    if (names.empty()) {
        for (const NamedBackupValues& b : values.bases) chosen.push_back(&b);
    } else {
        for (const std::wstring& name : names) {
            // Names match without regard to case, and the first match in the file is taken.
            const auto found = std::find_if(values.bases.begin(), values.bases.end(),
                                            [&](const NamedBackupValues& b) { return SameName(b.name, name); });
            if (found == values.bases.end())
                Fail(SettingsFault::Malformed, file, 0, L"нет раздела [Backup " + name.substr(0, 40) + L"]");
            chosen.push_back(&*found);
        }
    }
    // Every base is checked, the ones not chosen too: two bases must never share a folder.
    std::vector<BaseBackup> checked;
    // checked gets one entry per base in file order, so index i means the same base in both
    // vectors below. When passwords are asked for, a base that was not chosen must have a readable
    // one too.
    for (const NamedBackupValues& b : values.bases) {
        SettingsFileValues one = values;
        one.backup = Over(values.backup, b.values);
        checked.push_back({b.name, BackupSettingsOf(one, file, passwords, b.name), BackupLogPath(one.backup, file)});
    }
    // Each pair is compared once, with j before i: three bases give (1,0), (2,0) and (2,1). The
    // fault is placed in the later section.
    for (size_t i = 0; i < checked.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const auto clash = [&](const std::wstring& a, const std::wstring& bb, const std::optional<SettingValue>& at,
                                   const wchar_t* what) {
                if (!SamePath(a, bb)) return;
                Fail(SettingsFault::Malformed, file, at ? at->line : values.bases[i].values.line,
                     L"у баз [Backup " + checked[j].name + L"] и [Backup " + checked[i].name + L"] " + what + L" " + a +
                         L"; у каждой базы должны быть свои");
            };
            clash(checked[i].settings.infobase, checked[j].settings.infobase, values.bases[i].values.infobase,
                  L"одна и та же база");
            // Their Keep and same-day names would mix the dumps of two bases.
            clash(checked[i].settings.archiveFolder, checked[j].settings.archiveFolder,
                  values.bases[i].values.archiveFolder, L"одна и та же папка архива");
        }
    // The result follows the order of chosen: the names as asked, or the file's order when none
    // were given.
    for (const NamedBackupValues* b : chosen)
        for (size_t i = 0; i < values.bases.size(); ++i)
            if (&values.bases[i] == b) all.push_back(checked[i]);
    return all;
}
