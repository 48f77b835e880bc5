#include "OutLog.h"

#include "standins/infobase/TextFile.h"

#include <windows.h>

namespace client {

void WriteOutLog(const std::wstring& path, const std::vector<std::wstring>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        if (!line.empty()) {
            int n = ::WideCharToMultiByte(1251, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
            std::string encoded(static_cast<size_t>(n), '\0');
            ::WideCharToMultiByte(1251, 0, line.data(), static_cast<int>(line.size()), encoded.data(), n, nullptr, nullptr);
            bytes += encoded;
        }
        bytes += "\r\n";
    }
    standin::WriteBytes(path, bytes);
}

void CopyOutLog(const std::wstring& fixture, const std::wstring& path) {
    // Written anew rather than copied: a copy keeps the fixture's time, and the tool takes a log
    // older than its run for one left by an earlier dump.
    std::optional<std::string> bytes = standin::ReadBytes(fixture);
    if (!bytes) standin::ThrowFileError(fixture, ERROR_FILE_NOT_FOUND);
    standin::WriteBytes(path, *bytes);
}

} // namespace client
