#include "JournalFile.h"

#include "base/Error.h"
#include "base/Text.h"

JournalFile::JournalFile(const std::wstring& path)
    : file_(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr)) {
    if (!file_) base::ThrowLastError(L"Не удалось открыть журнал \"" + path + L"\"");
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file_.get(), &size) && size.QuadPart == 0) {
        DWORD written = 0;
        ::WriteFile(file_.get(), "\xEF\xBB\xBF", 3, &written, nullptr);
    }
}

void JournalFile::Append(const std::wstring& line) {
    const std::string bytes = base::WideToUtf8(line) + "\r\n";
    DWORD written = 0;
    ::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
