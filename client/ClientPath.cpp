#include "ClientPath.h"

#include <cwchar>

#include "base/Error.h"

namespace {

// The folder dialog reports a drive root with its separator ("C:\"), any other folder without.
std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && folder.back() == L'\\') return folder + name;
    return folder + L'\\' + name;
}

// The conversion applies the daylight saving rules of the file's own date, not today's, so the
// name does not shift with the season. If it fails, the time stays in UTC.
SYSTEMTIME LocalWriteTime(const FILETIME& written) {
    SYSTEMTIME utc{}, local{};
    ::FileTimeToSystemTime(&written, &utc);
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return utc;
    return local;
}

} // namespace

// "05/03/2024" becomes "05-03-2024". DayOf in DumpFiles.cpp compares names with this result, so a
// changed replacement would stop older dumps from being recognised.
std::wstring DumpDateName(const std::wstring& dateText) {
    std::wstring name = dateText;
    for (wchar_t& c : name)
        if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) c = L'-';
    return name;
}

std::wstring DumpFileName(const std::wstring& arhFolder, const std::wstring& dateText) {
    return InFolder(arhFolder, DumpDateName(dateText) + L".dt");
}

std::wstring LogFileName(const std::wstring& arhFolder) { return InFolder(arhFolder, L"log.txt"); }

std::wstring AsideName(const std::wstring& dumpFile, const SYSTEMTIME& written, int attempt) {
    std::wstring stem = dumpFile;
    if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, L".dt") == 0) stem.resize(stem.size() - 3);
    wchar_t time[48];
    std::swprintf(time, std::size(time), L" %02u-%02u-%02u", written.wHour, written.wMinute, written.wSecond);
    stem += time;
    if (attempt > 1) stem += L" (" + std::to_wstring(attempt) + L")";
    return stem + L".dt";
}

std::optional<std::wstring> MoveDumpAside(const std::wstring& dumpFile) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A missing file, unreadable attributes and a folder of that name all count as no dump to
    // move.
    if (!::GetFileAttributesExW(dumpFile.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    const SYSTEMTIME written = LocalWriteTime(data.ftLastWriteTime);
    for (int attempt = 1;; ++attempt) {
        std::wstring aside = AsideName(dumpFile, written, attempt);
        // No MOVEFILE_REPLACE_EXISTING: a taken name is tried again with the next number.
        if (::MoveFileExW(dumpFile.c_str(), aside.c_str(), 0)) return aside;
        DWORD code = ::GetLastError();
        if ((code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) || attempt >= 1000)
            throw base::Exception(L"Не удалось сохранить прежний файл выгрузки " + dumpFile + L": " +
                                base::SystemErrorText(code));
    }
}
