/*
 * Reads, writes and locks small files through the Win32 API and converts between their UTF-8 bytes
 * and wide lines. ReadBytes and WriteBytes handle a file in one go without waiting for other
 * holders, while OpenExclusive retries until it is the sole holder, and AppendExclusive builds on
 * it. DecodeUtf8 with SplitLines reverses EncodeLines. Failed opens end in ThrowFileError, which
 * needs the error code taken right after the failing call.
 */
#include "TextFile.h"

#include "Infobase.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace standin {

void ThrowFileError(const std::wstring& path, DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, which is why it is freed with LocalFree below. Inserts are
    // ignored because no arguments are passed for placeholders in a message.
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When the system has no text for the code, the number itself is shown.
    std::wstring reason = n ? std::wstring(buffer, n) : L"код " + std::to_wstring(code);
    if (buffer) ::LocalFree(buffer);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ')) reason.pop_back();
    throw Error(L"Ошибка доступа к файлу '" + path + L"': " + reason);
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
    // Sharing everything lets other programs keep the file open, but a file held through
    // OpenExclusive still can't be opened here and raises an error.
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DWORD code = ::GetLastError();
        // Only a missing file or folder gives nullopt; an existing empty file gives an empty
        // string.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
        ThrowFileError(path, code);
    }
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    return bytes;
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
    // CREATE_ALWAYS empties an existing file, so shorter content leaves no old tail. There is no
    // retry: a file in use raises at once.
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) ThrowFileError(path, ::GetLastError());
    DWORD written = 0;
    if (!bytes.empty() && (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                           written != bytes.size()))
        ThrowFileError(path, ::GetLastError());
}

// The caller owns the returned handle and holds the lock until closing it. A lasting access denial
// is reported only after waitMs has passed, since it looks the same as a busy file.
HANDLE OpenExclusive(const std::wstring& path, DWORD waitMs) {
    // Unsigned subtraction keeps the wait right when the tick counter wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    DWORD started = ::GetTickCount();
    for (;;) {
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        DWORD code = ::GetLastError();
        // Wine reports a file held without sharing as access denied on some paths.
        if ((code != ERROR_SHARING_VIOLATION && code != ERROR_ACCESS_DENIED && code != ERROR_LOCK_VIOLATION) ||
            ::GetTickCount() - started > waitMs)
            ThrowFileError(path, code);
        ::Sleep(2);
    }
}

void AppendExclusive(const std::wstring& path, std::string_view bytes) {
    base::UniqueFile file(OpenExclusive(path));
    DWORD written = 0;
    // The end is sought while the file is held, so no other writer can move it before the write.
    if (::SetFilePointer(file.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER ||
        (!bytes.empty() && (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                            written != bytes.size())))
        ThrowFileError(path, ::GetLastError());
}

std::wstring DecodeUtf8(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return base::Utf8ToWide(bytes);
}

std::vector<std::wstring> SplitLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    while (!text.empty()) {
        size_t end = text.find(L'\n');
        // Without a further LF, end is npos and substr takes the rest of the text as the last
        // line.
        std::wstring_view line = text.substr(0, end);
        if (line.ends_with(L'\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::wstring_view::npos) break;
        // Skips the LF too. "a\n\nb" gives "a", an empty line and "b", while "a\n" gives just "a"
        // because nothing is left.
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string EncodeLines(const std::vector<std::wstring>& lines) {
    std::string out;
    for (const auto& line : lines) out += base::WideToUtf8(line) + "\r\n";
    return out;
}

} // namespace standin
