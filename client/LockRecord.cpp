/*
 * Stores the lock's record as one UTF-8 line in a file in the base's folder, and reads and removes
 * it there. The file's presence is the signal and its text only explains it, so an unreadable or
 * empty record is still reported as a record.
 */
#include "LockRecord.h"

#include <windows.h>

#include "ClientPath.h"
#include "base/Error.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

std::wstring RecordPath(const std::wstring& folder) { return InFolder(folder, kLockRecordName); }

} // namespace

std::optional<std::wstring> ReadLockRecord(const std::wstring& folder) {
    base::UniqueFile file(::CreateFileW(RecordPath(folder).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    char bytes[2048];
    DWORD read = 0;
    // A failed read is treated as an empty record, which gets the substitute text below.
    if (!::ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr)) read = 0;
    std::wstring line = base::Utf8ToWide(std::string_view(bytes, read));
    // Cuts the line ends off: for "ab\r\n" the last other character is at 1, so erasing starts at
    // 2. When there is none, npos + 1 wraps to 0 and everything goes.
    line.erase(line.find_last_not_of(L"\r\n") + 1);
    if (line.empty()) line = L"запуск, который не назвал себя";
    return line;
}

void WriteLockRecord(const std::wstring& folder, const std::wstring& line) {
    const std::wstring path = RecordPath(folder);
    // CREATE_ALWAYS replaces a record that is already there; readers may open the file meanwhile,
    // other writers may not.
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw base::SystemError(::GetLastError(), L"Не удалось записать файл " + path);
    const std::string bytes = base::WideToUtf8(line) + "\r\n";
    DWORD written = 0;
    // The flush makes the record reach the disk before the caller goes on to set the lock; a short
    // write counts as a failure.
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !::FlushFileBuffers(file.get()))
        throw base::SystemError(::GetLastError(), L"Не удалось записать файл " + path);
}

void RemoveLockRecord(const std::wstring& folder) {
    const std::wstring path = RecordPath(folder);
    if (::DeleteFileW(path.c_str())) return;
    const DWORD code = ::GetLastError();
    // A record already missing is what the caller wants, so it is no error.
    if (code != ERROR_FILE_NOT_FOUND) throw base::SystemError(code, L"Не удалось удалить файл " + path);
}
