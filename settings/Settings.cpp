/*
 * Reads the settings file beside the program and works out which client to start. LoadSettings
 * gets the path from SettingsFilePath, LoadSettingsFile reads and decodes the bytes,
 * ParseSettingsText sorts the lines into SettingsFileValues, and ClientSettingsOf chooses the
 * client from them. The parser is driven by tables: each key of a section points to the optional
 * that receives its value, together with its line number for later messages. Values of the Backup,
 * Copy and Mail sections stay plain text here. A file that is not there means defaults, while one
 * that cannot be read or parsed raises an exception.
 */
#include "settings/Settings.h"

#include <deque>
#include <iterator>

#include <windows.h>
#include <shlobj.h>


#include "base/FileBytes.h"
#include "base/Lines.h"
#include "settings/SettingsError.h"
#include "settings/SettingsText.h"
#include "base/Error.h"
#include "base/Handle.h"

#include <vector>

namespace {

// The result is a view into the same characters, valid only as long as they are.
std::wstring_view TrimBlanks(std::wstring_view s) {
    size_t b = s.find_first_not_of(L" \t");
    if (b == std::wstring_view::npos) return {};
    size_t e = s.find_last_not_of(L" \t");
    return s.substr(b, e - b + 1);
}

// Ordinal, so names match the same way under any locale. The length of a is passed, while b is
// read to its terminating null.
bool SameNoCase(const std::wstring& a, const wchar_t* b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

// A bad line is quoted by its beginning only: a file may hold a line of any length.
std::wstring Excerpt(std::wstring_view text) {
    // Text of 40 characters is shown whole; from 41 on, the first 40 are shown with an ellipsis.
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return std::wstring(text);
    return std::wstring(text.substr(0, kShown)) + L"\x2026";
}

[[noreturn]] void Fail(const std::wstring& file, size_t lineNo, const std::wstring& what) {
    throw SettingsLineError(file, lineNo, what);
}

// A folder of that name does not count as the client.
bool IsRegularFile(const std::wstring& path) {
    DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// An empty result, on failure, tells ChooseClientExe that there is no second place to look.
std::wstring ProgramFilesX86() {
    base::UniqueCoTaskString path;
    HRESULT hr = ::SHGetKnownFolderPath(FOLDERID_ProgramFilesX86, 0, nullptr, path.put());
    return SUCCEEDED(hr) && path ? std::wstring(path.get()) : std::wstring();
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // When the buffer is too small the call fills it and returns its full size, so only a
        // smaller count means a complete path. Otherwise the buffer doubles and the call is
        // repeated, which copes with paths longer than MAX_PATH.
        DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) { path.resize(n); return path; }
        path.resize(path.size() * 2);
    }
}

// Nothing for a file that is not there.
std::optional<std::string> ReadSettingsFile(const std::wstring& path) {
    try {
        return ReadFileBytes(path, kMaxSettingsBytes);
    } catch (const base::InOutError& e) {
        // A settings file is a few lines; a huge one would hold the start up for minutes.
        if (e.Code() == ERROR_FILE_TOO_LARGE)
            throw base::Exception(L"Файл настроек \"" + path + L"\" больше " + std::to_wstring(kMaxSettingsBytes / 1024) +
                                L" КБ");
        throw base::Exception(L"Не удалось прочитать файл настроек \"" + path + L"\": " + e.Message());
    }
}

} // namespace

namespace {

// One key a section knows. The slot belongs to the values being filled, so they must outlive the
// table and stay at their address.
struct Key {
    const wchar_t* name;
    std::optional<SettingValue>* slot;
};

struct Section {
    const wchar_t* name;
    std::vector<Key> keys;
    // 0 until the header is met, which is how a repeated section is noticed.
    size_t line = 0; // of its header, once met
};

} // namespace

SettingsFileValues ParseSettingsValues(std::string_view bytes, const std::wstring& file) {
    return ParseSettingsText(DecodeSettingsText(bytes, file).text, file);
}

namespace {

// The slots point into b itself: a caller may not move or copy b elsewhere while it still uses the
// table.
std::vector<Key> BackupKeys(BackupValues& b) {
    return {{L"Infobase", &b.infobase}, {L"ArchiveFolder", &b.archiveFolder}, {L"User", &b.user},
            {L"Password", &b.password}, {L"Lock", &b.lock},         {L"Keep", &b.keep},
            {L"Timeout", &b.timeout},   {L"Log", &b.log},           {L"Verify", &b.verify},
            {L"VerifyFolder", &b.verifyFolder}, {L"MaxAge", &b.maxAge}, {L"CopyTo", &b.copyTo}};
}

// A key added to CopyValues is read only once it has a row here; until then the parser refuses it
// as unknown.
std::vector<Key> CopyKeys(CopyValues& c) {
    return {{L"Target", &c.target},       {L"Keep", &c.keep},         {L"User", &c.user},
            {L"Password", &c.password},   {L"Endpoint", &c.endpoint}, {L"Region", &c.region},
            {L"AccessKey", &c.accessKey}, {L"CAFile", &c.caFile},     {L"Proof", &c.proof},
            {L"PartSize", &c.partSize}};
}

std::vector<Key> MailKeys(MailValues& m) {
    return {{L"Server", &m.server}, {L"Port", &m.port}, {L"Security", &m.security},
            {L"User", &m.user},     {L"Password", &m.password}, {L"From", &m.from},
            {L"To", &m.to},         {L"When", &m.when}, {L"CAFile", &m.caFile}};
}

// "Backup <name>" (or another kind's "<kind> <name>"): the name, blanks and quotes around it
// dropped; nothing for another section.
std::optional<std::wstring> NamedSectionOf(const std::wstring& header, std::wstring_view kind) {
    // A blank must follow the kind, so "Backup" alone and "Backups" are not named sections. An
    // empty optional says "another section", while an empty name, as from Backup "", is for the
    // caller to refuse.
    if (header.size() <= kind.size() || (header[kind.size()] != L' ' && header[kind.size()] != L'\t'))
        return std::nullopt;
    if (!SameNoCase(header.substr(0, kind.size()), std::wstring(kind).c_str())) return std::nullopt;
    std::wstring name(TrimBlanks(std::wstring_view(header).substr(kind.size())));
    // Two characters at least, or a single quote would count as both the opening and the closing
    // one. The temporary behind the trimmed view lives until the assignment is done.
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"') name = TrimBlanks(name.substr(1, name.size() - 2));
    return name;
}

} // namespace

// Goes through the lines once, keeping the current section, and stops at the first bad line.
// Unknown sections and keys are errors, so a misspelt key is reported and not passed over.
SettingsFileValues ParseSettingsText(std::wstring_view text, const std::wstring& file) {
    std::optional<SettingValue> clientExe, permissionCode;
    SettingsFileValues values;
    BackupValues& b = values.backup;
    // The order matters: below, index 1 is taken as [Backup] and index 2 as [Mail].
    Section sections[] = {
        {L"Client", {{L"ClientExe", &clientExe}, {L"PermissionCode", &permissionCode}}},
        {L"Backup", BackupKeys(b)},
        {L"Mail", MailKeys(values.mail)},
    };
    // The bases' sections: a deque, so that the keys' slots stay where they are as it grows.
    std::deque<NamedBackupValues> bases;
    // Runs parallel to bases: entry i holds the keys and the header line of base i. A deque also
    // keeps the section pointer good when another entry is added.
    std::deque<Section> baseSections;
    std::deque<NamedCopyValues> copies;
    std::deque<Section> copySections;
    Section* section = nullptr;
    size_t lineNo = 0;
    // Blank lines and comments are counted too, so the numbers in messages agree with a text
    // editor.
    for (std::wstring_view raw : SplitLines(text)) {
        ++lineNo;
        std::wstring_view line = TrimBlanks(raw);
        // A comment must begin its line; a ";" or "#" further on is part of the value.
        if (line.empty() || line[0] == L';' || line[0] == L'#') continue;

        if (line[0] == L'[') {
            if (line.back() != L']') Fail(file, lineNo, L"ожидается заголовок раздела [Client], [Backup] или [Mail]");
            std::wstring name(TrimBlanks(line.substr(1, line.size() - 2)));
            // Forgets the section before, so a header matching nothing is seen as unknown and its
            // keys do not go to the previous section.
            section = nullptr;
            for (Section& s : sections)
                if (SameNoCase(name, s.name)) section = &s;
            // Named kinds are tried before the unknown-section check, as they have no row in the
            // fixed table.
            if (const std::optional<std::wstring> copy = NamedSectionOf(name, L"Copy")) {
                if (copy->empty()) Fail(file, lineNo, L"у раздела [" + Excerpt(name) + L"] пустое имя копии");
                for (size_t i = 0; i < copies.size(); ++i)
                    if (SameNoCase(copies[i].name, copy->c_str()))
                        Fail(file, lineNo,
                             L"раздел [Copy " + Excerpt(*copy) + L"] задан повторно (впервые в строке " +
                                 std::to_wstring(copySections[i].line) + L")");
                // The order is fixed: the values must be in the deque before the key table takes
                // pointers into them, and the table must be stored before section points at it.
                copies.push_back({*copy, {}});
                copies.back().values.line = lineNo;
                copySections.push_back({L"", CopyKeys(copies.back().values), lineNo});
                section = &copySections.back();
                continue;
            }
            // A plain [Backup] yields nothing here and goes on as the section found in the fixed
            // table.
            if (const std::optional<std::wstring> base = NamedSectionOf(name, L"Backup")) {
                if (base->empty()) Fail(file, lineNo, L"у раздела [" + Excerpt(name) + L"] пустое имя базы");
                for (size_t i = 0; i < bases.size(); ++i)
                    if (SameNoCase(bases[i].name, base->c_str()))
                        Fail(file, lineNo,
                             L"раздел [Backup " + Excerpt(*base) + L"] задан повторно (впервые в строке " +
                                 std::to_wstring(baseSections[i].line) + L")");
                bases.push_back({*base, {}});
                bases.back().values.line = lineNo;
                baseSections.push_back({L"", BackupKeys(bases.back().values), lineNo});
                section = &baseSections.back();
                continue;
            }
            if (!section) Fail(file, lineNo, L"неизвестный раздел [" + Excerpt(name) + L"]");
            // Two of one section would be read as one, and /set-password would edit only the first.
            if (section->line) {
                Fail(file, lineNo,
                     L"раздел [" + name + L"] задан повторно (впервые в строке " + std::to_wstring(section->line) + L")");
            }
            section->line = lineNo;
            // The line is also kept with the values, since the table is gone once parsing ends.
            if (section == &sections[1]) b.line = lineNo;
            if (section == &sections[2]) values.mail.line = lineNo;
            continue;
        }

        // The first "=" divides the line, so a value may hold more of them, as the padding of a
        // base64 password does.
        size_t eq = line.find(L'=');
        if (eq == std::wstring_view::npos) Fail(file, lineNo, L"ожидается строка вида Ключ=Значение");
        std::wstring key(TrimBlanks(line.substr(0, eq)));
        std::wstring value(TrimBlanks(line.substr(eq + 1)));
        if (key.empty()) Fail(file, lineNo, L"перед знаком = нет имени ключа");
        if (!section) Fail(file, lineNo, L"ключ " + Excerpt(key) + L" стоит вне раздела [Client], [Backup] или [Mail]");
        std::optional<SettingValue>* slot = nullptr;
        // Only the current section's keys are searched, so User in [Mail] and User in [Backup] go
        // to different slots.
        for (const Key& k : section->keys)
            if (SameNoCase(key, k.name)) slot = k.slot;
        if (!slot) Fail(file, lineNo, L"неизвестный ключ " + Excerpt(key));
        // A slot is filled even by an empty value, so "Keep=" followed by "Keep=5" is a repeat. It
        // also lets later checks tell an empty key from an absent one.
        if (*slot) {
            Fail(file, lineNo,
                 L"ключ " + key + L" задан повторно (впервые в строке " + std::to_wstring((*slot)->line) + L")");
        }
        *slot = SettingValue{std::move(value), lineNo};
    }
    if (clientExe && clientExe->text.find(L'"') != std::wstring::npos) {
        // A Windows path holds no quote; one in it would end the quoted path and pass the rest on.
        Fail(file, clientExe->line, L"путь ClientExe не может содержать кавычку");
    }
    if (clientExe && !clientExe->text.empty()) values.clientExe = clientExe->text; // empty: the default
    if (permissionCode) values.permissionCode = permissionCode->text;
    // The moves come after the loop, because they leave the key tables pointing at emptied values.
    // File order is kept.
    values.bases.assign(std::make_move_iterator(bases.begin()), std::make_move_iterator(bases.end()));
    values.copies.assign(std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
    return values;
}

// Takes what the text says and does not look on the disk: without ClientExe the default of
// ClientSettings stays, where ClientSettingsOf would search for the client.
ClientSettings ParseSettings(std::string_view text, const std::wstring& file) {
    SettingsFileValues values = ParseSettingsValues(text, file);
    ClientSettings s;
    if (values.clientExe) s.clientExe = *values.clientExe;
    if (values.permissionCode) s.permissionCode = *values.permissionCode;
    return s;
}

std::wstring ChooseClientExe(const std::optional<std::wstring>& fromFile, const std::wstring& programFilesX86,
                             const FileExistsFn& fileExists) {
    // A path from the file wins without a test that it exists, so a wrong one is not quietly
    // replaced by another client.
    if (fromFile) return *fromFile;
    // The default is returned both when it is there and when there is no x86 folder to try.
    if (fileExists(kDefaultClientExe) || programFilesX86.empty()) return kDefaultClientExe;
    std::wstring x86 = programFilesX86;
    if (x86.back() != L'\\') x86 += L'\\';
    x86 += L"1cv81\\bin\\1cv8.exe";
    // With neither file present the answer is still the default path, so the result does not prove
    // that the client exists.
    return fileExists(x86) ? x86 : std::wstring(kDefaultClientExe);
}

std::wstring SettingsFilePath() {
    std::wstring path = ModulePath();
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + kSettingsFileName;
}

std::optional<SettingsFileValues> LoadSettingsFile(const std::wstring& path) {
    std::optional<std::string> text = ReadSettingsFile(path);
    // Nothing means no file; an empty file gives values with no key set.
    if (!text) return std::nullopt;
    return ParseSettingsValues(*text, path);
}

// This step looks at the disk, through IsRegularFile, unless the file names a client.
ClientSettings ClientSettingsOf(const SettingsFileValues& values) {
    ClientSettings s;
    s.clientExe = ChooseClientExe(values.clientExe, ProgramFilesX86(), IsRegularFile);
    if (values.permissionCode) s.permissionCode = *values.permissionCode;
    return s;
}

ClientSettings LoadSettings() {
    // A missing file is treated as an empty one, but faults of a file that exists pass on to the
    // caller.
    return ClientSettingsOf(LoadSettingsFile(SettingsFilePath()).value_or(SettingsFileValues{}));
}

// Does not read the settings file, so it gives a result even when that file is faulty.
ClientSettings DefaultSettings() {
    ClientSettings s;
    s.clientExe = ChooseClientExe(std::nullopt, ProgramFilesX86(), IsRegularFile);
    return s;
}
