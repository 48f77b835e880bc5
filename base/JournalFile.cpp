#include "base/JournalFile.h"

#include <vector>

#include "base/UnlinkedFile.h"
#include "base/Error.h"
#include "base/Text.h"

namespace {

// Viewers and another run of ours may hold the log; sharing its removal lets a full one be moved.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

ULONGLONG SizeOf(HANDLE file) {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(file, &size) ? static_cast<ULONGLONG>(size.QuadPart) : 0;
}

// Renames the open file itself: the name cannot be swapped between a check and the move.
bool RenameOpenFile(HANDLE file, const std::wstring& to) {
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(wchar_t));
    to.copy(info->FileName, to.size());
    return ::SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != FALSE;
}

} // namespace

JournalFile::JournalFile(const std::wstring& path, ULONGLONG maxBytes) : path_(path) {
    const std::wstring what = L"Не удалось открыть журнал \"" + path + L"\"";
    if (maxBytes) MoveAsideWhenFull(path, maxBytes);
    // Opened as it is, else created new: a name that holds a link or a file of other names is
    // refused before a byte is written, and a link planted meanwhile makes CREATE_NEW fail.
    for (int attempt = 0; attempt < 2 && !file_; ++attempt) {
        file_ = OpenUnlinked(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, what, true);
        if (file_) break;
        try {
            file_ = OpenUnlinked(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, kShareAll, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, what);
        } catch (const base::SystemError& e) {
            if (attempt > 0 || (e.Code() != ERROR_FILE_EXISTS && e.Code() != ERROR_ALREADY_EXISTS)) throw;
        }
    }
    needsBom_ = SizeOf(file_.get()) == 0;
}

void JournalFile::MoveAsideWhenFull(const std::wstring& path, ULONGLONG maxBytes) {
    base::UniqueFile file;
    try {
        file = OpenUnlinked(path, DELETE | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING, 0, path, true);
    } catch (const base::SystemError& e) {
        // Held by a viewer that shares no removal: measured without moving, the file takes the lines.
        file = OpenUnlinked(path, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING, 0, path, true);
        const ULONGLONG size = file ? SizeOf(file.get()) : 0;
        if (size >= maxBytes)
            asideNote_ = L"Журнал достиг " + std::to_wstring(size / 1024) + L" КБ, но не перенесён в " + path +
                         L".1: " + base::SystemErrorText(e.Code()) + L"; записи дописываются в него";
        return;
    }
    if (!file) return; // new
    const ULONGLONG size = SizeOf(file.get());
    if (size < maxBytes) return;
    const std::wstring aside = path + L".1";
    const std::wstring full = L"Журнал достиг " + std::to_wstring(size / 1024) + L" КБ";
    try {
        // The older part goes only when it is a plain file of ours; what else holds the name stays.
        DeleteUnlinked(aside, L"Не удалось удалить " + aside);
    } catch (const base::Exception& e) {
        asideNote_ = full + L", но не перенесён в " + aside + L": " + e.Message() + L"; записи дописываются в него";
        return;
    }
    if (RenameOpenFile(file.get(), aside))
        asideNote_ = full + L": прежние записи перенесены в " + aside;
    else
        asideNote_ = full + L", но не перенесён в " + aside + L": " + base::SystemErrorText(::GetLastError()) +
                     L"; записи дописываются в него";
}

void JournalFile::Append(const std::wstring& line) {
    const std::string bytes = (needsBom_ ? "\xEF\xBB\xBF" : "") + base::WideToUtf8(line) + "\r\n";
    const std::wstring what = L"Не удалось записать журнал \"" + path_ + L"\"";
    DWORD written = 0;
    if (!::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        base::ThrowLastError(what);
    // A short write with no error is a disk that filled up as the line went in.
    if (written != bytes.size()) throw base::SystemError(ERROR_DISK_FULL, what);
    needsBom_ = false;
}
