/*
 * Keeps an append-only log: the constructor moves a full file aside, opens or creates the journal
 * and marks a new one with a BOM, after which each Append adds one line. The outcome of the move
 * is only stored as a note, since it is known before the journal is open; the caller has to fetch
 * it.
 */
#include "JournalFile.h"

#include "base/Error.h"
#include "base/Text.h"

JournalFile::JournalFile(const std::wstring& path, ULONGLONG maxBytes) {
    // This comes before the open: the handle opened below does not share deletion, so the file
    // could not be renamed under it.
    if (maxBytes) MoveAsideWhenFull(path, maxBytes);
    // With FILE_APPEND_DATA and no general write right, writes go to the end of the file, even
    // when another process has added to it.
    file_.reset(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
    if (!file_) base::ThrowLastError(L"Не удалось открыть журнал \"" + path + L"\"");
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file_.get(), &size) && size.QuadPart == 0) {
        DWORD written = 0;
        ::WriteFile(file_.get(), "\xEF\xBB\xBF", 3, &written, nullptr);
    }
}

void JournalFile::MoveAsideWhenFull(const std::wstring& path, ULONGLONG maxBytes) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return; // new, or fails at the open
    const ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // A file exactly at the limit is moved too.
    if (size < maxBytes) return;
    const std::wstring aside = path + L".1";
    if (::MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        asideNote_ = L"Журнал достиг " + std::to_wstring(size / 1024) + L" КБ: прежние записи перенесены в " + aside;
    else
        asideNote_ = L"Журнал достиг " + std::to_wstring(size / 1024) + L" КБ, но не перенесён в " + aside + L": " +
                     base::SystemErrorText(::GetLastError()) + L"; записи дописываются в него";
}

void JournalFile::Append(const std::wstring& line) {
    // The line and its end are joined first so that they go out in a single write.
    const std::string bytes = base::WideToUtf8(line) + "\r\n";
    DWORD written = 0;
    ::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
