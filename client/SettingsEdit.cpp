#include "SettingsEdit.h"

#include <windows.h>

#include <cctype>
#include <optional>
#include <vector>

#include "base/Error.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

struct Line {
    size_t begin, end, next; // the text, and where the line after its line end starts
};

std::vector<Line> LinesWithEnds(std::string_view text) {
    std::vector<Line> lines;
    for (size_t i = 0; i < text.size();) {
        const size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            lines.push_back({i, text.size(), text.size()});
            break;
        }
        const size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        lines.push_back({i, end, next});
        i = next;
    }
    return lines;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string WithBackupPassword(std::string_view text, const std::wstring& value) {
    const std::string entry = "Password=" + base::WideToUtf8(value);
    const size_t bom = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const size_t firstEnd = text.find_first_of("\r\n");
    const std::string eol = firstEnd == std::string_view::npos || text.compare(firstEnd, 2, "\r\n") == 0
                                ? "\r\n"
                                : std::string(1, text[firstEnd]);
    bool inBackup = false;
    std::optional<size_t> headerNext;
    for (const Line& l : LinesWithEnds(text)) {
        const size_t from = l.begin == 0 ? bom : l.begin;
        const std::string line = Trimmed(text.substr(from, l.end - from));
        if (!line.empty() && line.front() == '[') {
            if (inBackup) break; // the section ends without the key
            inBackup = Trimmed(line.substr(1, line.size() > 1 ? line.size() - 2 : 0)) == "backup" && line.back() == ']';
            if (inBackup) headerNext = l.next;
            continue;
        }
        const size_t eq = line.find('=');
        if (inBackup && eq != std::string::npos && Trimmed(line.substr(0, eq)) == "password") {
            return std::string(text.substr(0, l.begin)) + entry + std::string(text.substr(l.end));
        }
    }
    if (headerNext) {
        std::string before(text.substr(0, *headerNext));
        if (*headerNext == text.size() && !before.empty() && before.back() != '\n' && before.back() != '\r')
            before += eol;
        return before + entry + eol + std::string(text.substr(*headerNext));
    }
    std::string out(text);
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
    return out + "[Backup]" + eol + entry + eol;
}

void ReplaceFileText(const std::wstring& path, std::string_view text) {
    const std::wstring fresh = path + L".new";
    {
        base::UniqueFile file(::CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) base::ThrowLastError(L"Не удалось записать файл настроек \"" + path + L"\"");
        DWORD written = 0;
        if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written != text.size() || !::FlushFileBuffers(file.get()))
            base::ThrowLastError(L"Не удалось записать файл настроек \"" + path + L"\"");
    }
    if (!::MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = ::GetLastError();
        ::DeleteFileW(fresh.c_str());
        throw base::SystemError(code, L"Не удалось записать файл настроек \"" + path + L"\"");
    }
}
