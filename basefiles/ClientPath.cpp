/*
 * Builds the names a dump goes through in the archive folder and renames files between them. A
 * name is taken apart into a stem without ".dt", then a mark or the file's local write time is
 * added and ".dt" put back. Both renaming functions let the file system decide whether a name is
 * free: they try to move without replacing and go on to the next number, rather than checking
 * first, so a file appearing in between is not overwritten.
 */
#include "basefiles/ClientPath.h"

#include <cwchar>

#include "base/Error.h"
#include "base/Handle.h"

namespace {

// The words in parentheses keep these files out of OwnDumps, which accepts only digits there.
constexpr wchar_t kWorkingMark[] = L" (выгружается).dt";
constexpr wchar_t kCheckingMark[] = L" (проверяется).dt";

// The name must be longer than the tail: a file called by the mark alone, with no date before it,
// does not match.
bool EndsWithNoCase(std::wstring_view name, std::wstring_view tail) {
    return name.size() > tail.size() &&
           ::CompareStringOrdinal(name.data() + name.size() - tail.size(), static_cast<int>(tail.size()), tail.data(),
                                  static_cast<int>(tail.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> FilesEndingIn(const std::wstring& arhFolder, std::wstring_view mark) {
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW data;
    base::UniqueFind search(::FindFirstFileW(InFolder(arhFolder, L"*").c_str(), &data));
    // A folder that cannot be listed gives the same empty result as one without such files.
    if (!search) return found;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWithNoCase(data.cFileName, mark))
            found.push_back(InFolder(arhFolder, data.cFileName));
    } while (::FindNextFileW(search.get(), &data));
    return found;
}

std::wstring StemOf(const std::wstring& dumpFile) {
    std::wstring stem = dumpFile;
    // Cuts a lower-case ".dt" only; a name with another ending comes back whole.
    if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, L".dt") == 0) stem.resize(stem.size() - 3);
    return stem;
}

std::wstring TimeSuffix(const SYSTEMTIME& t) {
    wchar_t time[48];
    // Dashes stand in for colons, which a file name cannot hold. The fixed two-digit fields are
    // what DumpFiles.cpp looks for when it reads the time back.
    std::swprintf(time, std::size(time), L" %02u-%02u-%02u", t.wHour, t.wMinute, t.wSecond);
    return time;
}

SYSTEMTIME LocalWriteTime(const FILETIME& written) {
    SYSTEMTIME utc{}, local{};
    ::FileTimeToSystemTime(&written, &utc);
    // A null zone means the computer's current one; if the conversion fails the name carries UTC
    // time instead.
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return utc;
    return local;
}

} // namespace

// The folder dialog reports a drive root with its separator ("C:\"), any other folder without.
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
    std::wstring stem = StemOf(dumpFile) + TimeSuffix(written);
    // The first attempt has no number. The limit in MoveDumpAside keeps n at 1000 or less, within
    // the four digits that Parse in DumpFiles.cpp accepts.
    if (attempt > 1) stem += L" (" + std::to_wstring(attempt) + L")";
    return stem + L".dt";
}

std::wstring WorkingDumpName(const std::wstring& dumpFile) { return StemOf(dumpFile) + kWorkingMark; }

std::wstring MoveUnfinishedDump(const std::wstring& file, const std::wstring& mark) {
    std::wstring dumpFile = file;
    // Brings a working or checking name back to the dump's own: "01.05.2024 (выгружается).dt"
    // becomes "01.05.2024.dt". A file already under the dump's name passes unchanged.
    for (const std::wstring_view tail : {std::wstring_view(kWorkingMark), std::wstring_view(kCheckingMark)})
        if (EndsWithNoCase(dumpFile, tail)) dumpFile = dumpFile.substr(0, dumpFile.size() - tail.size()) + L".dt";
    WIN32_FILE_ATTRIBUTE_DATA data{};
    SYSTEMTIME written{};
    // When the attributes cannot be read, the present time names the file, and the move below
    // reports what is wrong if it fails too.
    if (::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) written = LocalWriteTime(data.ftLastWriteTime);
    else ::GetLocalTime(&written);
    const std::wstring stem = StemOf(dumpFile) + TimeSuffix(written) + L" (" + mark;
    for (int attempt = 1;; ++attempt) {
        const std::wstring name = stem + (attempt > 1 ? L", " + std::to_wstring(attempt) : L"") + L").dt";
        if (::MoveFileExW(file.c_str(), name.c_str(), 0)) return name;
        const DWORD code = ::GetLastError();
        // Only a taken name leads to another attempt; any other error, or the thousandth taken
        // name, ends the loop with an exception.
        if ((code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) || attempt >= 1000)
            throw base::Exception(L"Не удалось переименовать выгрузку " + file + L": " +
                                  base::SystemErrorText(code));
    }
}

std::vector<std::wstring> WorkingDumpsIn(const std::wstring& arhFolder) { return FilesEndingIn(arhFolder, kWorkingMark); }

std::wstring CheckingDumpName(const std::wstring& dumpFile) { return StemOf(dumpFile) + kCheckingMark; }

std::vector<std::wstring> CheckingDumpsIn(const std::wstring& arhFolder) { return FilesEndingIn(arhFolder, kCheckingMark); }

std::optional<std::wstring> MoveDumpAside(const std::wstring& dumpFile) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(dumpFile.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // The earlier dump is named by its own write time, not by the time of the move, so kept dumps
    // of a day sort in the order they were written.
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
