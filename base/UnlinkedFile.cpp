#include "base/UnlinkedFile.h"

#include <algorithm>

namespace {

[[noreturn]] void Refuse(const std::wstring& path, const std::wstring& why) {
    throw ForeignFile(L"Файл " + path + L" — " + why + L": программа его не открывает и не удаляет; "
                      L"это не файл, созданный ею",
                      why);
}

} // namespace

void CheckPlainFile(HANDLE file, const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info)) base::ThrowLastError(L"Не удалось прочитать свойства файла " + path);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) Refuse(path, L"ссылка на другое место");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) Refuse(path, L"папка, а не файл");
    if (info.nNumberOfLinks > 1) Refuse(path, L"файл с несколькими именами (жёсткая ссылка)");
}

base::UniqueFile OpenUnlinked(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                              DWORD flagsAndAttributes, const std::wstring& what, bool missingIsEmpty) {
    // A folder opens only with backup semantics: asked for here so that one planted under the name
    // is recognised and named, not reported as "access denied".
    base::UniqueFile file(::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                        flagsAndAttributes | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
    if (!file) {
        const DWORD code = ::GetLastError();
        if (missingIsEmpty && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)) return {};
        if (code == ERROR_ACCESS_DENIED || code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
            const DWORD attributes = ::GetFileAttributesW(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                disposition != CREATE_NEW)
                Refuse(path, L"папка, а не файл");
        }
        throw base::SystemError(code, what);
    }
    const bool created = (disposition == CREATE_NEW) ||
                         ((disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS) &&
                          ::GetLastError() != ERROR_ALREADY_EXISTS);
    try {
        CheckPlainFile(file.get(), path);
    } catch (const ForeignFile&) {
        if (created) {
            FILE_DISPOSITION_INFO remove{TRUE};
            ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove);
        }
        throw;
    }
    return file;
}

Deletion DeleteUnlinkedOfSize(const std::wstring& path, ULONGLONG size, const std::wstring& what) {
    base::UniqueFile file = OpenUnlinked(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                         OPEN_EXISTING, 0, what, true);
    if (!file) return Deletion::Missing;
    LARGE_INTEGER now{};
    if (!::GetFileSizeEx(file.get(), &now)) base::ThrowLastError(what);
    if (static_cast<ULONGLONG>(now.QuadPart) != size) return Deletion::OtherSize;
    FILE_DISPOSITION_INFO remove{TRUE};
    if (!::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove))
        base::ThrowLastError(what);
    return Deletion::Deleted;
}

std::optional<std::string> ReadUnlinked(const std::wstring& path, size_t limit, const std::wstring& what) {
    base::UniqueFile file =
        OpenUnlinked(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, what, true);
    if (!file) return std::nullopt;
    std::string bytes;
    char piece[65536];
    while (bytes.size() < limit) {
        DWORD read = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(sizeof piece, limit - bytes.size()));
        if (!::ReadFile(file.get(), piece, want, &read, nullptr)) base::ThrowLastError(what);
        if (read == 0) break;
        bytes.append(piece, read);
    }
    return bytes;
}

bool DeleteUnlinked(const std::wstring& path, const std::wstring& what) {
    base::UniqueFile file = OpenUnlinked(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                         OPEN_EXISTING, 0, what, true);
    if (!file) return false;
    FILE_DISPOSITION_INFO remove{TRUE};
    if (!::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove))
        base::ThrowLastError(what);
    return true;
}

void WriteInPlace(const std::wstring& path, const std::wstring& temporary, std::string_view bytes, bool replace,
                  const std::wstring& what) {
    {
        base::UniqueFile file = OpenUnlinked(temporary, GENERIC_WRITE | DELETE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, what);
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size() || !::FlushFileBuffers(file.get())) {
            // A short write with no error of its own is a full disk.
            const DWORD code = ::GetLastError() ? ::GetLastError() : ERROR_DISK_FULL;
            FILE_DISPOSITION_INFO remove{TRUE};
            ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove);
            throw base::SystemError(code, what);
        }
    }
    if (::MoveFileExW(temporary.c_str(), path.c_str(), (replace ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH))
        return;
    const DWORD code = ::GetLastError();
    try {
        DeleteUnlinked(temporary, what);
    } catch (const base::Exception&) {
    }
    throw base::SystemError(code, what);
}
