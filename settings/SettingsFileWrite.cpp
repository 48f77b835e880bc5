#include "settings/SettingsFileWrite.h"

#include <windows.h>

#include "base/Error.h"

namespace {

// What a rewritten file keeps of its attributes; read-only is refused before.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::wstring CannotWrite(const std::wstring& path) { return L"Не удалось записать файл настроек \"" + path + L"\""; }

bool Write(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    return bytes.empty() ||
           (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size());
}

bool EndAt(HANDLE file, size_t size) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

// The whole new text from the start, the file ended after it.
bool WriteWhole(HANDLE file, std::string_view bytes) {
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && Write(file, bytes) && ::SetEndOfFile(file) &&
           ::FlushFileBuffers(file);
}

// For a folder that takes no new file: the file itself rewritten, with the old text kept in
// memory and written back should the write fail.
void RewriteInPlace(const std::wstring& path, std::string_view bytes) {
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) base::ThrowLastError(CannotWrite(path));
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) base::ThrowLastError(CannotWrite(path));
    std::string old(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!old.empty() && (!::ReadFile(file.get(), old.data(), static_cast<DWORD>(old.size()), &got, nullptr) ||
                         got != old.size()))
        base::ThrowLastError(CannotWrite(path));
    // The longer text's room first: a full disk stops the write before a byte of the old text changes.
    if (bytes.size() > old.size() && !EndAt(file.get(), bytes.size())) {
        const DWORD code = ::GetLastError();
        EndAt(file.get(), old.size());
        throw base::SystemError(code, CannotWrite(path));
    }
    if (WriteWhole(file.get(), bytes)) return;
    const DWORD code = ::GetLastError();
    const bool restored = WriteWhole(file.get(), old);
    throw base::SystemError(code, CannotWrite(path) + (restored ? L"" : L"; прежний текст восстановить не удалось"));
}

// A scratch file beside the file, named after it and this process; a left-over of an earlier run
// is passed by.
base::UniqueFile Scratch(const std::wstring& path, DWORD attributes, const ScratchFileFn& scratchFile,
                         std::wstring& name) {
    for (int n = 0;; ++n) {
        name = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(n) + L".tmp";
        base::UniqueFile file = scratchFile(name, attributes);
        if (file || ::GetLastError() != ERROR_FILE_EXISTS || n == 99) return file;
    }
}

// The replace way; false, nothing changed, when the folder refuses it but the file may still be
// written in place.
bool ReplaceThroughScratch(const std::wstring& path, std::string_view bytes, DWORD attributes,
                           const ScratchFileFn& scratchFile) {
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    const DWORD kept = exists ? attributes & kKeptAttributes : 0;
    std::wstring scratch;
    base::UniqueFile file = Scratch(path, kept ? kept : FILE_ATTRIBUTE_NORMAL, scratchFile, scratch);
    if (!file) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_ACCESS_DENIED && exists) return false;
        throw base::SystemError(code, CannotWrite(path));
    }
    struct Remove {
        const std::wstring& name;
        bool keep = false;
        ~Remove() {
            if (!keep) ::DeleteFileW(name.c_str());
        }
    } guard{scratch};
    const bool written = Write(file.get(), bytes) && ::FlushFileBuffers(file.get());
    const DWORD writeCode = ::GetLastError();
    file.reset();
    if (!written) throw base::SystemError(writeCode, CannotWrite(path));
    if (!exists) {
        if (!::MoveFileExW(scratch.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) base::ThrowLastError(CannotWrite(path));
        return true;
    }
    if (::ReplaceFileW(path.c_str(), scratch.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return true;
    const DWORD code = ::GetLastError();
    switch (code) {
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_ACCESS_DENIED:
        return false; // the file stays as it was, and may allow a write where it may not be replaced
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT: // the old file is gone, the new text is in the scratch file
        if (::MoveFileExW(scratch.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
        [[fallthrough]];
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        guard.keep = true;
        throw base::SystemError(code, CannotWrite(path) + L"; новый текст остался в файле \"" + scratch + L"\"");
    default:
        throw base::SystemError(code, CannotWrite(path));
    }
}

} // namespace

base::UniqueFile NewScratchFile(const std::wstring& name, DWORD attributes) {
    // Made new: only a new file takes its attributes from here.
    return base::UniqueFile(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
}

void WriteSettingsFile(const std::wstring& path, std::string_view bytes, const ScratchFileFn& scratchFile) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // Made read-only on purpose, as a guard against edits; the administrator lifts it, not we.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throw base::Exception(L"Файл настроек \"" + path + L"\" доступен только для чтения: снимите у него атрибут "
                              L"«Только чтение» и повторите");
    if (!ReplaceThroughScratch(path, bytes, attributes, scratchFile)) RewriteInPlace(path, bytes);
}
