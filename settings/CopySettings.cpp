/*
 * Turns the value of CopyTo into checked copy destinations for one base. CopyDestinationsOf splits
 * the list, finds the section behind each name and passes it to DestinationOf, which settles
 * Target and Keep for both kinds and then either finishes a folder itself or leaves a bucket to
 * S3DestinationOf. Both kinds take the base's own folder name from CopyFolderName and their secret
 * from Password. Faults found here go through Fail, which throws with the file and line, so a
 * caller gets a complete list or an exception and never a partial list.
 */
#include "settings/CopySettings.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "base/FullPath.h"
#include "settings/BackupSettings.h"
#include "settings/Protect.h"

namespace {

// A line of 0 stands for no known line, and the message then names the file alone.
[[noreturn]] void Fail(SettingsFault fault, const std::wstring& file, size_t line, const std::wstring& what) {
    std::wstring where = L"Ошибка в файле настроек \"" + file + L"\"";
    if (line) where += L", строка " + std::to_wstring(line);
    throw BackupSettingsError(fault, where + L": " + what);
}

// Ordinal and without regard to case, so the answer does not depend on the user's locale. Section
// names and the words of Proof are compared this way.
bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Drops spaces and tabs at both ends; text of nothing else becomes empty.
std::wstring Trimmed(const std::wstring& s) {
    const size_t b = s.find_first_not_of(L" \t");
    if (b == std::wstring::npos) return {};
    return s.substr(b, s.find_last_not_of(L" \t") - b + 1);
}

// Empty pieces are kept, not skipped: "a,,b" gives "a", "" and "b", and "a," ends with an empty
// name. CopyDestinationsOf relies on that to refuse a stray comma.
std::vector<std::wstring> Names(const std::wstring& list) {
    std::vector<std::wstring> names;
    for (size_t start = 0;;) {
        const size_t comma = list.find(L',', start);
        names.push_back(Trimmed(list.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start)));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return names;
}

// The base for relative paths in the settings: D:\set\a.ini gives D:\set, and a bare file name
// gives the current folder.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

std::wstring PasswordHint(const std::wstring& file, const std::wstring& name) {
    return L"запишите его командой bdadmin81.exe /set-password \"" + file + L"\" /copy \"" + name + L"\"";
}

// `missing` says why a password is needed when none is written.
std::wstring Password(const CopyValues& c, const std::wstring& name, const std::wstring& file,
                      const std::wstring& missing) {
    const std::wstring section = L"в разделе [Copy " + name + L"] ";
    // The fault points at the Password key if it is written but empty, and at the section
    // otherwise.
    if (!c.password || c.password->text.empty())
        Fail(SettingsFault::NoPassword, file, c.password ? c.password->line : c.line,
             section + missing + L"; " + PasswordHint(file, name));
    // The prefix is tested before unprotecting, because UnprotectPassword cuts it off without
    // looking.
    if (!IsProtected(c.password->text))
        Fail(SettingsFault::ClearPassword, file, c.password->line,
             section + L"пароль записан открытым текстом, так его хранить нельзя; " + PasswordHint(file, name));
    // Only the unprotecting is inside the try. The error thrown by Fail in the handler leaves this
    // function and is not caught here again.
    try {
        return UnprotectPassword(c.password->text);
    } catch (const base::Exception& e) {
        Fail(SettingsFault::UnreadablePassword, file, c.password->line,
             section + e.Message() + L"; пароль записан другим пользователем Windows или на другом компьютере: " +
                 PasswordHint(file, name));
    }
}

// A key written with nothing after the "=" counts as not given.
bool Given(const std::optional<SettingValue>& v) { return v && !v->text.empty(); }

// The length is tested first, because the comparison reads n characters of text whatever its size.
bool StartsNoCase(const std::wstring& text, const wchar_t* head) {
    const int n = static_cast<int>(std::wcslen(head));
    return text.size() >= static_cast<size_t>(n) &&
           ::CompareStringOrdinal(text.c_str(), n, head, n, TRUE) == CSTR_EQUAL;
}

// A key of the other kind of destination is a mistake: it would be silently ignored.
void Refuse(const std::optional<SettingValue>& v, const wchar_t* key, const std::wstring& name,
            const std::wstring& why, const std::wstring& file) {
    // The key's presence is enough: "Region=" with no value is refused in a folder's section too.
    if (v)
        Fail(SettingsFault::Malformed, file, v->line,
             L"в разделе [Copy " + name + L"] ключ " + key + L" не применяется: " + why);
}

// S3's rules for a bucket's name: 3 to 63 lower-case letters, digits, dots and hyphens.
bool BucketName(const std::wstring& b) {
    // Checks length and characters only. The hyphen stands for itself here, as this is a plain set
    // of characters and not a pattern.
    return b.size() >= 3 && b.size() <= 63 && b.find_first_not_of(L"abcdefghijklmnopqrstuvwxyz0123456789.-") ==
                                                  std::wstring::npos;
}

void S3DestinationOf(const NamedCopyValues& section, const BaseFolders& base, const std::wstring& file,
                     CopyDestination& d) {
    const CopyValues& c = section.values;
    const std::wstring& name = section.name;
    const std::wstring in = L"в разделе [Copy " + name + L"] ";
    const std::wstring folderOnly = L"он для папки или общей папки сети, а Target здесь — корзина хранилища S3";
    Refuse(c.user, L"User", name, folderOnly + L" (её ключ доступа — AccessKey)", file);
    std::wstring path = c.target->text.substr(5);
    for (wchar_t& ch : path)
        if (ch == L'\\') ch = L'/';
    // With no slash, substr up to npos takes the whole text as the bucket, and the prefix stays
    // empty.
    const size_t slash = path.find(L'/');
    const std::wstring bucket = path.substr(0, slash);
    // Slashes at both ends go, those inside stay: from "dumps//a/b/" the prefix is "a/b".
    std::wstring prefix = slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
    while (!prefix.empty() && prefix.front() == L'/') prefix.erase(0, 1);
    while (!prefix.empty() && prefix.back() == L'/') prefix.pop_back();
    if (bucket.empty())
        Fail(SettingsFault::Malformed, file, c.target->line,
             in + L"в Target не указана корзина: пишется Target=s3://<корзина>/<папка>");
    if (!BucketName(bucket))
        Fail(SettingsFault::Malformed, file, c.target->line,
             in + L"имя корзины «" + bucket.substr(0, 64) +
                 L"» не годится для S3: от 3 до 63 строчных латинских букв, цифр, точек и дефисов");
    if (!Given(c.endpoint))
        Fail(SettingsFault::Malformed, file, c.endpoint ? c.endpoint->line : c.line,
             in + L"не задан ключ Endpoint (адрес хранилища вида https://storage.example.ru, его даёт поставщик)");
    std::wstring endpoint = c.endpoint->text;
    while (!endpoint.empty() && endpoint.back() == L'/') endpoint.pop_back();
    // The secret key signs every request and the dumps go whole: never over plain HTTP.
    if (!StartsNoCase(endpoint, L"https://") || endpoint.size() <= 8 || endpoint.find_first_of(L"?# \"\t") !=
                                                                             std::wstring::npos)
        Fail(SettingsFault::Malformed, file, c.endpoint->line,
             in + L"Endpoint должен быть адресом вида https://сервер[:порт], а не «" + c.endpoint->text.substr(0, 60) +
                 L"»; по http:// копии и подписи запросов шли бы открыто");
    if (!Given(c.region))
        Fail(SettingsFault::Malformed, file, c.region ? c.region->line : c.line,
             in + L"не задан ключ Region (регион хранилища, его называет поставщик, например ru-central1)");
    if (!Given(c.accessKey))
        Fail(SettingsFault::Malformed, file, c.accessKey ? c.accessKey->line : c.line,
             in + L"не задан ключ AccessKey (идентификатор ключа доступа к хранилищу)");
    // The place is filled only after the required keys other than Password have passed, so the
    // texts read here are present and not empty.
    S3Place& s = d.s3;
    s.endpoint = endpoint;
    s.region = c.region->text;
    s.bucket = bucket;
    // The closing slash keeps bases apart: objects under "Main/" do not match those of a base
    // named Main2, which "Main" alone would.
    s.keyPrefix = (prefix.empty() ? L"" : prefix + L"/") + CopyFolderName(base.name, base.infobase) + L"/";
    s.accessKey = c.accessKey->text;
    // An empty CAFile leaves the path empty, which selects the system's root authorities. A
    // relative one is counted from the settings file's folder.
    if (Given(c.caFile)) {
        if (c.caFile->text.find(L'"') != std::wstring::npos)
            Fail(SettingsFault::Malformed, file, c.caFile->line,
                 L"CAFile записан в кавычках; путь пишется без кавычек, даже с пробелами");
        s.caFile = FullPathFrom(FolderOf(file), c.caFile->text);
    }
    // Without the key the default, read, holds. An empty Proof is refused, being neither of the
    // two words.
    if (c.proof) {
        if (SameName(c.proof->text, L"read")) s.proofByRead = true;
        else if (SameName(c.proof->text, L"size")) s.proofByRead = false;
        else
            Fail(SettingsFault::Malformed, file, c.proof->line,
                 L"Proof должен быть read или size, а не " + c.proof->text.substr(0, 40));
    }
    // Without the key the 64 MiB default of S3Place holds.
    if (c.partSize) {
        const std::wstring& t = c.partSize->text;
        // Anything but one to four digits becomes 0, so the range check below refuses bad text and
        // bad sizes alike. The limit of four digits also keeps the conversion from overflowing.
        const unsigned long mib = t.empty() || t.size() > 4 || t.find_first_not_of(L"0123456789") != std::wstring::npos
                                      ? 0
                                      : std::wcstoul(t.c_str(), nullptr, 10);
        // S3 takes parts of 5 MiB to 5 GiB.
        if (mib < 5 || mib > 5120)
            Fail(SettingsFault::Malformed, file, c.partSize->line,
                 L"PartSize — размер части загрузки в мегабайтах, от 5 до 5120, а не " + t.substr(0, 40));
        // MiB to bytes: 64 becomes 67108864. The value is widened before the shift because 5120
        // MiB is 5368709120 bytes, more than 32 bits hold.
        s.partSize = static_cast<ULONGLONG>(mib) << 20;
    }
    // Names the place without the base's folder, as CopyDestinationsOf compares targets to find
    // two copies going to one place.
    d.target = endpoint + L"/" + bucket + (prefix.empty() ? L"" : L"/" + prefix);
    // keyPrefix is never empty and ends with a slash, so cutting one character removes just that
    // slash.
    d.folder = L"s3://" + bucket + L"/" + s.keyPrefix.substr(0, s.keyPrefix.size() - 1);
    // The secret comes last, so mistakes in the other keys are reported without unprotecting
    // anything.
    d.password = Password(c, name, file, L"задан AccessKey, но не задан секретный ключ (Password)");
}

// Checks one section in a fixed order: Target and Keep, which both kinds share, then the rules of
// the kind that Target's beginning selects.
CopyDestination DestinationOf(const NamedCopyValues& section, const BaseFolders& base, const std::wstring& file) {
    const CopyValues& c = section.values;
    const std::wstring& name = section.name;
    if (!c.target || c.target->text.empty())
        Fail(SettingsFault::Malformed, file, c.target ? c.target->line : c.line,
             L"в разделе [Copy " + name + L"] не задан ключ Target (папка или общая папка сети для копий)");
    if (c.target->text.find(L'"') != std::wstring::npos)
        Fail(SettingsFault::Malformed, file, c.target->line,
             L"Target записан в кавычках; путь пишется без кавычек, даже с пробелами: Target=" +
                 c.target->text.substr(0, 40));
    CopyDestination d;
    d.name = name;
    // The base's own Keep applies unless this section writes one.
    d.keep = base.keep;
    if (c.keep) {
        const std::wstring& t = c.keep->text;
        // At most six digits, so the value is 999999 or less and fits. An empty Keep is refused
        // and does not fall back to the base's.
        if (t.empty() || t.size() > 6 || t.find_first_not_of(L"0123456789") != std::wstring::npos)
            Fail(SettingsFault::Malformed, file, c.keep->line,
                 L"Keep должен быть целым числом от 0, а не " + t.substr(0, 40));
        d.keep = static_cast<unsigned>(std::wcstoul(t.c_str(), nullptr, 10));
    }
    // A bucket returns here, since the path and User rules below are for folders only.
    if (StartsNoCase(c.target->text, L"s3://")) {
        d.kind = CopyKind::S3;
        S3DestinationOf(section, base, file, d);
        return d;
    }
    const std::wstring s3Only = L"он для корзины хранилища S3 (Target=s3://...), а Target здесь — папка";
    // The pairs hold pointers, so the optionals are looked at in place and not copied. The name
    // beside each is the one the message shows.
    for (const auto& [value, key] : {std::pair{&c.endpoint, L"Endpoint"}, std::pair{&c.region, L"Region"},
                                     std::pair{&c.accessKey, L"AccessKey"}, std::pair{&c.caFile, L"CAFile"},
                                     std::pair{&c.proof, L"Proof"}, std::pair{&c.partSize, L"PartSize"}})
        Refuse(*value, key, name, s3Only, file);
    d.target = FolderWithoutTrailingSeparators(FullPathFrom(FolderOf(file), c.target->text));
    d.folder = InFolder(d.target, CopyFolderName(base.name, base.infobase));
    // A copy beside the dumps or the base survives nothing they do not, and Keep of either would
    // take the other's files for its own.
    for (const auto& [folder, what] : {std::pair{&base.infobase, L"папке информационной базы"},
                                       std::pair{&base.archiveFolder, L"папке архива"}})
        if (SameOrInside(*folder, d.folder) || SameOrInside(d.folder, *folder))
            Fail(SettingsFault::Malformed, file, c.target->line,
                 L"папка копий " + d.folder + L" (раздел [Copy " + name + L"]) совпадает с " + what + L" " + *folder +
                     L", лежит в ней или содержит её; укажите в Target папку на другом диске");
    // An empty User is the same as none: the run's own account is used, and a password then has no
    // user to belong to and is refused.
    if (c.user && !c.user->text.empty()) {
        d.user = c.user->text;
        d.password = Password(c, name, file, L"задан User, но не задан пароль (Password)");
    } else if (c.password && !c.password->text.empty()) {
        Fail(SettingsFault::Malformed, file, c.password->line,
             L"в разделе [Copy " + name + L"] задан пароль, но не задан User");
    }
    return d;
}

} // namespace

std::wstring CopyFolderName(const std::wstring& baseName, const std::wstring& infobase) {
    std::wstring name = baseName;
    if (name.empty()) {
        std::wstring path = infobase;
        while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
        const size_t slash = path.find_last_of(L"\\/");
        name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    }
    // Each bad character is replaced by one hyphen. Control characters, the null among them, are
    // caught first, since wcschr would find a null at the end of the set.
    for (wchar_t& ch : name)
        if (ch < 32 || std::wcschr(L"\\/:*?\"<>|", ch)) ch = L'-';
    // "." and ".." name no folder of their own, nor does a name the system trims away.
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
    // Never empty, so a base's copies do not land directly in the target.
    return name.empty() ? L"-" : name;
}

std::vector<CopyDestination> CopyDestinationsOf(const SettingsFileValues& values, const SettingValue& copyTo,
                                                const BaseFolders& base, const std::wstring& file) {
    std::vector<CopyDestination> all;
    // A blank CopyTo means no copies. It must be caught before the split, which would return one
    // empty name and raise a fault.
    if (Trimmed(copyTo.text).empty()) return all;
    for (const std::wstring& name : Names(copyTo.text)) {
        if (name.empty())
            Fail(SettingsFault::Malformed, file, copyTo.line,
                 L"в CopyTo пустое имя; имена разделов [Copy <имя>] пишутся через запятую");
        // The first match is the only one, as ParseSettingsText refuses a second [Copy] section of
        // the same name in any case.
        const auto section = std::find_if(values.copies.begin(), values.copies.end(),
                                          [&](const NamedCopyValues& c) { return SameName(c.name, name); });
        if (section == values.copies.end())
            Fail(SettingsFault::Malformed, file, copyTo.line,
                 L"в CopyTo названа копия " + name.substr(0, 40) + L", а раздела [Copy " + name.substr(0, 40) +
                     L"] в файле нет");
        // Tested before the section is read, so a name given twice is reported as such and not as
        // two copies with one target.
        if (std::any_of(all.begin(), all.end(), [&](const CopyDestination& d) { return SameName(d.name, name); }))
            Fail(SettingsFault::Malformed, file, copyTo.line, L"в CopyTo копия " + name.substr(0, 40) + L" названа дважды");
        // DestinationOf returns only when Target is present, so the loop below may read its line
        // without a check.
        CopyDestination d = DestinationOf(*section, base, file);
        // Only destinations of one kind are compared, each with those accepted before it; a folder
        // and a bucket cannot be the same place.
        for (const CopyDestination& other : all)
            if (other.kind == d.kind &&
                (d.kind == CopyKind::S3 ? SameName(other.target, d.target) : SamePath(other.target, d.target)))
                Fail(SettingsFault::Malformed, file, section->values.target->line,
                     L"у копий [Copy " + other.name + L"] и [Copy " + d.name + L"] одна и та же папка " + d.target +
                         L"; две копии в одном месте — это одна копия");
        all.push_back(std::move(d));
    }
    return all;
}
