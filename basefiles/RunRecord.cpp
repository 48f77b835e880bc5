#include "basefiles/RunRecord.h"

#include <cwchar>

#include "base/FullPath.h"
#include "base/Seal.h"
#include "base/Text.h"
#include "base/UtcText.h"
#include "base/UnlinkedFile.h"

namespace {

constexpr wchar_t kPurpose[] = L"bdadmin81 run-record";
constexpr DWORD kRecordLimit = 256 * 1024;

std::vector<std::wstring> Fields(const std::wstring& value) {
    std::vector<std::wstring> fields;
    for (size_t start = 0;;) {
        const size_t tab = value.find(L'\t', start);
        fields.push_back(value.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
        if (tab == std::wstring::npos) return fields;
        start = tab + 1;
    }
}

// One line per value: a line break in a name would start a key of its own.
std::wstring OneLine(std::wstring text) {
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n') c = L' ';
    return text;
}

std::optional<RunRecord> Parse(const std::wstring& text, const std::wstring& baseFolder) {
    const auto value = [&](const wchar_t* key) { return ValueOf(text, key); };
    if (value(L"record") != L"run") return std::nullopt;
    const std::optional<std::wstring> base = value(L"base"), ended = value(L"ended"), exit = value(L"exit");
    if (!base || !SamePath(*base, baseFolder) || !ended || !exit || exit->empty() ||
        exit->find_first_not_of(L"0123456789") != std::wstring::npos || exit->size() > 4)
        return std::nullopt;
    RunRecord r;
    r.base = *base;
    r.name = value(L"name").value_or(L"");
    const std::optional<FILETIME> when = UtcOfText(*ended);
    if (!when) return std::nullopt;
    r.ended = *when;
    r.exit = std::stoi(*exit);
    r.dump = value(L"dump").value_or(L"");
    const std::wstring size = value(L"size").value_or(L"0");
    if (size.empty() || size.size() > 19 || size.find_first_not_of(L"0123456789") != std::wstring::npos) return std::nullopt;
    r.size = std::stoull(size);
    r.sha256 = value(L"sha256").value_or(L"");
    r.trial = value(L"trial") == L"yes";
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(start, end - start);
        start = end + 2;
        if (line.rfind(L"copy=", 0) != 0) continue;
        const std::vector<std::wstring> f = Fields(line.substr(5));
        const std::optional<FILETIME> made = f.size() == 3 ? UtcOfText(f[2]) : std::nullopt;
        if (!made) return std::nullopt;
        r.copies.push_back({f[0], f[1], *made});
    }
    return r;
}

} // namespace

std::wstring RunRecordName(const std::wstring& sectionName) {
    if (sectionName.empty()) return L"bdadmin81-status.txt";
    std::wstring name = L"bdadmin81-status-";
    for (const wchar_t c : sectionName) {
        // '%' too, so that two section names never share a file.
        if (c < 0x20 || std::wstring_view(L"\\/:*?\"<>|%").find(c) != std::wstring_view::npos) {
            wchar_t hex[8];
            ::swprintf(hex, 8, L"%%%02X", static_cast<unsigned>(c));
            name += hex;
        } else {
            name += c;
        }
    }
    return name + L".txt";
}

void WriteRunRecord(const std::wstring& folder, const RunRecord& r) {
    std::wstring text = L"record=run\r\nbase=" + FolderWithoutTrailingSeparators(r.base) + L"\r\nname=" + OneLine(r.name) +
                        L"\r\nended=" + UtcText(r.ended) + L"\r\nexit=" + std::to_wstring(r.exit);
    std::wstring readable = L"; Последний запуск bdadmin81 /backup для базы " + OneLine(r.base) + L": " +
                            UtcText(r.ended) + L", код " + std::to_wstring(r.exit) + L"\r\n";
    if (!r.dump.empty()) {
        text += L"\r\ndump=" + OneLine(r.dump) + L"\r\nsize=" + std::to_wstring(r.size) + L"\r\nsha256=" + r.sha256 +
                L"\r\ntrial=" + (r.trial ? L"yes" : L"no");
        readable += L"; выгрузка " + OneLine(r.dump) + L"\r\n";
    }
    for (const RunCopy& c : r.copies)
        text += L"\r\ncopy=" + OneLine(c.destination) + L"\t" + OneLine(c.name) + L"\t" + UtcText(c.made);
    readable += L"; Файл запечатан для команды bdadmin81.exe /status: изменённый, он перестаёт быть файлом программы\r\n";
    const std::wstring path = InFolder(folder, RunRecordName(r.name));
    const std::wstring what = L"Не удалось записать файл " + path;
    const std::wstring temporary = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    WriteInPlace(path, temporary, base::WideToUtf8(readable + L"seal=" + Seal(kPurpose, text) + L"\r\n"), true, what);
}

FoundRunRecord ReadRunRecord(const std::wstring& folder, const std::wstring& sectionName, const std::wstring& baseFolder) {
    const std::wstring path = InFolder(folder, RunRecordName(sectionName));
    std::string bytes;
    try {
        base::UniqueFile file = OpenUnlinked(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                             L"Не удалось прочитать файл " + path, true);
        if (!file) return {};
        bytes.resize(kRecordLimit + 1);
        DWORD read = 0;
        if (!::ReadFile(file.get(), bytes.data(), kRecordLimit + 1, &read, nullptr)) read = 0;
        bytes.resize(read);
    } catch (const base::Exception& e) {
        return {std::nullopt, e.Message()};
    }
    const std::optional<std::wstring> sealed = ValueOf(base::Utf8ToWide(bytes), L"seal");
    const std::optional<std::wstring> text = sealed ? Unseal(kPurpose, *sealed) : std::nullopt;
    std::optional<RunRecord> record = text ? Parse(*text, baseFolder) : std::nullopt;
    if (!record)
        return {std::nullopt, L"Файл " + path + L" записан не этой программой для этой базы от имени этого пользователя "
                                                L"Windows на этом компьютере или изменён"};
    return {std::move(record), L""};
}
