#include "base/FileBytes.h"

#include "base/Error.h"
#include "base/Handle.h"

std::optional<std::string> ReadFileBytes(const std::wstring& path, size_t maxBytes) {
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw base::InOutError(code);
    }
    return ReadOpenFileBytes(file.get(), maxBytes);
}

std::string ReadOpenFileBytes(HANDLE file, size_t maxBytes) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size)) throw base::InOutError(::GetLastError());
    if (size.QuadPart > static_cast<LONGLONG>(maxBytes)) throw base::InOutError(ERROR_FILE_TOO_LARGE);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!bytes.empty() && !::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
        throw base::InOutError(::GetLastError());
    bytes.resize(got);
    return bytes;
}
