#include "LockRecord.h"

#include <windows.h>

#include "ClientPath.h"
#include "FullPath.h"
#include "Seal.h"
#include "UnlinkedFile.h"
#include "base/Error.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

constexpr wchar_t kPurpose[] = L"bdadmin81 backup-lock";

std::wstring RecordPath(const std::wstring& folder) { return InFolder(folder, kLockRecordName); }

std::wstring NotOurs(const std::wstring& path) {
    return L"Файл " + path + L" записан не этой программой для этой базы от имени этого пользователя Windows на "
                             L"этом компьютере";
}

// What an open record file says, judged by its seal alone.
LockRecord Judge(HANDLE file, const std::wstring& folder, const std::wstring& path) {
    char bytes[8192];
    DWORD read = 0;
    if (!::ReadFile(file, bytes, sizeof bytes, &read, nullptr)) read = 0;
    const std::wstring content = base::Utf8ToWide(std::string_view(bytes, read));
    const std::optional<std::wstring> sealed = ValueOf(content, L"seal");
    const std::optional<std::wstring> text = sealed ? Unseal(kPurpose, *sealed) : std::nullopt;
    const std::optional<std::wstring> base = text ? ValueOf(*text, L"base") : std::nullopt;
    if (!base || !SamePath(*base, folder)) return {LockRecord::Kind::NotOurs, NotOurs(path)};
    return {LockRecord::Kind::Ours, ValueOf(*text, L"line").value_or(L"")};
}

} // namespace

LockRecord ReadLockRecord(const std::wstring& folder) {
    const std::wstring path = RecordPath(folder);
    try {
        base::UniqueFile file = OpenUnlinked(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                             L"Не удалось прочитать файл " + path, true);
        if (!file) return {};
        return Judge(file.get(), folder, path);
    } catch (const base::Exception& e) {
        return {LockRecord::Kind::NotOurs, e.Message()};
    }
}

void WriteLockRecord(const std::wstring& folder, const std::wstring& line) {
    const std::wstring path = RecordPath(folder);
    const std::wstring what = L"Не удалось записать файл " + path;
    const std::wstring sealed =
        Seal(kPurpose, L"record=backup-lock\r\nbase=" + FolderWithoutTrailingSeparators(folder) + L"\r\nline=" + line);
    base::UniqueFile file = OpenUnlinked(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, what);
    const std::string bytes = base::WideToUtf8(line + L"\r\nseal=" + sealed + L"\r\n");
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !::FlushFileBuffers(file.get()))
        throw base::SystemError(::GetLastError(), what);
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
    const LockRecord found = Judge(file.get(), folder, path);
    if (found.kind != LockRecord::Kind::Ours) return found.text;
    FILE_DISPOSITION_INFO remove{TRUE};
    if (!::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove))
        base::ThrowLastError(what);
    return std::nullopt;
}
