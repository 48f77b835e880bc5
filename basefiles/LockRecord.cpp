#include "basefiles/LockRecord.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "basefiles/ClientPath.h"
#include "base/FullPath.h"
#include "base/Seal.h"
#include "base/UnlinkedFile.h"
#include "base/Error.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

constexpr wchar_t kPurpose[] = L"bdadmin81 backup-lock";
// 1C writes a few dozen bytes; one this big is no marker of a lock we set.
constexpr DWORD kMarkerLimit = 65536;

std::wstring RecordPath(const std::wstring& folder) { return InFolder(folder, kLockRecordName); }

std::wstring NotOurs(const std::wstring& path) {
    return L"Файл " + path + L" записан не этой программой для этой базы от имени этого пользователя Windows на "
                             L"этом компьютере";
}

struct Marker {
    std::wstring bytes;   // hex
    std::wstring written; // the last write time as a number of FILETIME ticks
};

// The 1Cv8.CDN there now as a record binds it; nothing when there is none or it is no marker we
// could have set (a link, a folder, too big). Raises base::Exception only when asked to (binding).
std::optional<Marker> MarkerOf(const std::wstring& folder, bool raise) {
    const std::wstring path = InFolder(folder, L"1Cv8.CDN");
    const std::wstring what = L"Не удалось прочитать файл " + path;
    try {
        base::UniqueFile file = OpenUnlinked(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, what, !raise);
        if (!file) return std::nullopt;
        std::vector<unsigned char> bytes(kMarkerLimit + 1);
        DWORD read = 0;
        FILETIME written{};
        if (!::ReadFile(file.get(), bytes.data(), kMarkerLimit + 1, &read, nullptr) ||
            !::GetFileTime(file.get(), nullptr, nullptr, &written))
            base::ThrowLastError(what);
        if (read > kMarkerLimit) throw base::Exception(what + L": файл слишком велик для файла блокировки");
        Marker marker;
        wchar_t hex[3];
        for (DWORD i = 0; i < read; ++i) {
            ::swprintf(hex, 3, L"%02x", bytes[i]);
            marker.bytes += hex;
        }
        marker.written = std::to_wstring((ULONGLONG(written.dwHighDateTime) << 32) | written.dwLowDateTime);
        return marker;
    } catch (const base::Exception&) {
        if (raise) throw;
        return std::nullopt;
    }
}

// What an open record file says, judged by its seal alone: the sealed text when it is ours.
std::optional<std::wstring> SealedOurs(HANDLE file, const std::wstring& folder) {
    char bytes[8192];
    DWORD read = 0;
    if (!::ReadFile(file, bytes, sizeof bytes, &read, nullptr)) read = 0;
    const std::wstring content = base::Utf8ToWide(std::string_view(bytes, read));
    const std::optional<std::wstring> sealed = ValueOf(content, L"seal");
    const std::optional<std::wstring> text = sealed ? Unseal(kPurpose, *sealed) : std::nullopt;
    const std::optional<std::wstring> base = text ? ValueOf(*text, L"base") : std::nullopt;
    if (!base || !SamePath(*base, folder)) return std::nullopt;
    return text;
}

// Written whole under a temporary name of ours, then put in the record's place: a run cut
// short never leaves half a record. Only one run of ours works on a base (BaseGuard.h), so the
// temporary name is fixed and what an interrupted run left there goes first; anything planted
// under it (a link, a folder) stops the write.
void WriteRecord(const std::wstring& folder, const std::wstring& line, const std::wstring& fields, bool replace) {
    const std::wstring path = RecordPath(folder), temporary = path + L".new";
    const std::wstring what = L"Не удалось записать файл " + path;
    const std::wstring sealed = Seal(kPurpose, L"record=backup-lock\r\nbase=" + FolderWithoutTrailingSeparators(folder) +
                                                   L"\r\nline=" + line + fields);
    DeleteUnlinked(temporary, what);
    WriteInPlace(path, temporary, base::WideToUtf8(line + L"\r\nseal=" + sealed + L"\r\n"), replace, what);
}

} // namespace

LockRecord ReadLockRecord(const std::wstring& folder) {
    const std::wstring path = RecordPath(folder);
    std::optional<std::wstring> text;
    try {
        base::UniqueFile file = OpenUnlinked(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                             L"Не удалось прочитать файл " + path, true);
        if (!file) return {};
        text = SealedOurs(file.get(), folder);
    } catch (const base::Exception& e) {
        return {LockRecord::Kind::NotOurs, e.Message()};
    }
    if (!text) return {LockRecord::Kind::NotOurs, NotOurs(path)};
    const std::wstring line = ValueOf(*text, L"line").value_or(L"");
    const std::optional<std::wstring> bytes = ValueOf(*text, L"marker"), written = ValueOf(*text, L"marker-written");
    const std::optional<Marker> now = MarkerOf(folder, false);
    const bool bound = bytes && written && now && now->bytes == *bytes && now->written == *written;
    return {bound ? LockRecord::Kind::Ours : LockRecord::Kind::Stale, line};
}

void WriteLockRecord(const std::wstring& folder, const std::wstring& line) { WriteRecord(folder, line, L"", false); }

void BindLockRecord(const std::wstring& folder, const std::wstring& line) {
    const std::optional<Marker> marker = MarkerOf(folder, true);
    if (!marker) throw base::Exception(L"Файл " + InFolder(folder, L"1Cv8.CDN") + L" не найден");
    WriteRecord(folder, line, L"\r\nmarker=" + marker->bytes + L"\r\nmarker-written=" + marker->written, true);
}

std::optional<std::wstring> RemoveLockRecord(const std::wstring& folder) {
    const std::wstring path = RecordPath(folder);
    const std::wstring what = L"Не удалось удалить файл " + path;
    base::UniqueFile file;
    try {
        // Judged and removed through one handle: what is removed is what was read.
        file = OpenUnlinked(path, GENERIC_READ | DELETE, FILE_SHARE_READ, OPEN_EXISTING, 0, what, true);
    } catch (const ForeignFile& e) {
        return e.Message();
    }
    if (!file) return std::nullopt;
    if (!SealedOurs(file.get(), folder)) return NotOurs(path);
    FILE_DISPOSITION_INFO remove{TRUE};
    if (!::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove))
        base::ThrowLastError(what);
    return std::nullopt;
}

std::wstring MoveForeignLockRecordAside(const std::wstring& folder) {
    const std::wstring path = RecordPath(folder);
    const std::wstring what = L"Не удалось переименовать файл " + path;
    // The name itself is opened, whatever it holds: a link is renamed as a link, a folder as a folder.
    base::UniqueFile file(::CreateFileW(path.c_str(), DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) base::ThrowLastError(what);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t stamp[32];
    ::swprintf(stamp, 32, L"%04u-%02u-%02u %02u-%02u-%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
               now.wSecond);
    for (int attempt = 1;; ++attempt) {
        const std::wstring aside = path + L".чужой " + stamp + (attempt > 1 ? L" (" + std::to_wstring(attempt) + L")" : L"");
        std::vector<BYTE> info(sizeof(FILE_RENAME_INFO) + aside.size() * sizeof(wchar_t));
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(info.data());
        rename->ReplaceIfExists = FALSE;
        rename->RootDirectory = nullptr;
        rename->FileNameLength = static_cast<DWORD>(aside.size() * sizeof(wchar_t));
        ::memcpy(rename->FileName, aside.c_str(), rename->FileNameLength);
        if (::SetFileInformationByHandle(file.get(), FileRenameInfo, rename, static_cast<DWORD>(info.size())))
            return aside;
        const DWORD code = ::GetLastError();
        if ((code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) || attempt >= 100)
            throw base::SystemError(code, what);
    }
}
