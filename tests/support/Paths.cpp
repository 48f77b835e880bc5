/*
 * Converts paths between their Unix and Windows forms, reads and writes small files, and makes and
 * removes folders, links and very long paths through Win32 calls. Most failures surface as
 * DriverError; lookups and tree removal report theirs by an empty result or false. Links and moves
 * go through Unix programs that StartUnix launches without waiting, so its callers poll the disk
 * with WaitUntil until the effect shows. Tree removal works on "\\?\" names at every depth and
 * hands links to RemoveLink, and TempFolder relies on it for its cleanup.
 */
#include "Paths.h"

#include <windows.h>

#include <cwchar>

#include "DriverError.h"
#include "Step.h"
#include "Wait.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace e2e {

// Expects an absolute path: "/home/a/b.txt" becomes "Z:\home\a\b.txt", while "a/b" would become
// "Z:a\b", which Windows takes relative to the current folder of Z:.
std::wstring WindowsPathOfUnix(std::string_view unixPath) {
    std::wstring path = L"Z:" + base::Utf8ToWide(unixPath);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

std::string UnixPathOf(const std::wstring& windowsPath) {
    using Convert = char*(CDECL*)(const wchar_t*);
    // Looked up at run time, so the program still loads where kernel32 has no such export; the
    // result is then empty, as it is when the conversion fails.
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    char* unix = convert(windowsPath.c_str());
    if (!unix) return {};
    // The text is copied first because the returned buffer belongs to the caller and is freed on
    // the process heap right after.
    std::string path = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return path;
}

std::vector<std::wstring> TextLines(const std::wstring& path) {
    std::wstring text = base::Utf8ToWide(ReadFileBytes(path));
    // After decoding, the three BOM bytes are one character, so one is erased.
    if (!text.empty() && text.front() == L'\xFEFF') text.erase(0, 1);
    std::vector<std::wstring> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L'\n', start);
        // A last line without a line feed runs to the end of the text. "a\r\n\nb" gives "a", ""
        // and "b"; "a\n" gives only "a", since start then equals the size and the loop ends.
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (!lines.back().empty() && lines.back().back() == L'\r') lines.back().pop_back();
        start = end + 1;
    }
    return lines;
}

std::wstring FolderOf(const std::wstring& path) {
    // "C:\a\b.txt" gives "C:\a", and a bare file name gives an empty string. For a file in a
    // drive's root only "C:" is left, without its separator.
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring FileNameOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void WriteFileUtf8(const std::wstring& path, std::string_view content) {
    // CREATE_ALWAYS replaces what an existing file held. Empty content is valid and leaves an
    // empty file.
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw DriverError(L"cannot create " + path);
    DWORD written = 0;
    if (!::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
        written != content.size()) {
        throw DriverError(L"cannot write " + path);
    }
}

std::string ReadFileBytes(const std::wstring& path) {
    // Sharing for writing lets the file be opened while another process still writes it, so the
    // result is what it holds at that moment.
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw DriverError(L"cannot open " + path);
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

void MakeFolder(const std::wstring& path) {
    // An existing name counts as success, so the call can be repeated. Missing parents are not
    // created; that is an error.
    if (!::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        throw DriverError(L"cannot create folder " + path);
    }
}

bool PathExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }


std::wstring LongName(const std::wstring& path) {
    // A name that already has the prefix is returned as it is, so applying this twice does no
    // harm. "\\srv\share" becomes "\\?\UNC\srv\share" and "C:\a" becomes "\\?\C:\a". The path must
    // be absolute and use backslashes, because Windows does not normalise prefixed names.
    if (path.rfind(L"\\\\?\\", 0) == 0) return path;
    if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

namespace {

// Deletes depth first and carries on past single failures. The final RemoveDirectoryW tells the
// outcome: it fails while anything is left inside, so one stubborn file makes every folder above
// it return false too.
bool RemoveLongTree(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    {
        // The inner scope closes the search handle before the folder itself is removed; an open
        // search can keep the folder in use.
        base::UniqueFind find(::FindFirstFileW((path + L"\\*").c_str(), &data));
        if (find) {
            do {
                std::wstring name = data.cFileName;
                if (name == L"." || name == L"..") continue;
                std::wstring full = path + L"\\" + name;
                // Tested before the directory attribute, since a link to a folder can carry both,
                // and recursing into it would delete the contents of its target.
                if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                    // Wine's RemoveDirectoryW on a link removes the folder it points to.
                    try {
                        // A link that stays must not stop the rest of the removal, nor let an
                        // exception out of TempFolder's destructor; it shows up as a false result
                        // instead.
                        RemoveLink(full);
                    } catch (const DriverError&) {
                    }
                } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveLongTree(full);
                } else {
                    ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                    ::DeleteFileW(full.c_str());
                }
            } while (::FindNextFileW(find.get(), &data));
        }
    }
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::RemoveDirectoryW(path.c_str()) != FALSE;
}

} // namespace

bool RemoveTree(const std::wstring& path) { return RemoveLongTree(LongName(path)); }

namespace {

// A Unix program on Windows paths; Wine cannot wait for one (its handles tell nothing), so the
// caller awaits what it does.
void StartUnix(const wchar_t* program, const std::wstring& arguments, const std::vector<std::wstring>& paths) {
    // The "--" ends the options, so the program takes what follows as paths even if one begins
    // with a dash.
    std::wstring command = std::wstring(program) + L" " + arguments + L" --";
    for (const std::wstring& path : paths) {
        const std::string unix = UnixPathOf(path);
        if (unix.empty()) throw DriverError(L"no Unix path for " + path);
        command += L" \"" + base::Utf8ToWide(unix) + L"\"";
    }
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer from data().
    if (!::CreateProcessW((std::wstring(L"Z:\\bin\\") + program).c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &process))
        throw DriverError(std::wstring(L"/bin/") + program + L" did not start");
    // Closing these handles does not end the program.
    base::UniqueHandle thread(process.hThread), started(process.hProcess);
}

bool IsLink(const std::wstring& path) {
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first comparison a missing path
    // would pass as a link.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

void MakeFolderLink(const std::wstring& link, const std::wstring& target) {
    ScopedStep step(L"making a link " + link + L" to " + target);
    StartUnix(L"ln", L"-s", {target, link});
    // Waits for the reparse attribute and not just for the name, up to 10 seconds.
    if (!WaitUntil([&] { return IsLink(link); }, 10000)) throw DriverError(L"the link did not appear: " + link);
}

void RemoveLink(const std::wstring& link) {
    ScopedStep step(L"removing the link " + link);
    StartUnix(L"rm", L"-f", {link});
    if (!WaitUntil([&] { return ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; }, 10000))
        throw DriverError(L"the link stayed: " + link);
}

void MoveByUnix(const std::wstring& from, const std::wstring& to) {
    ScopedStep step(L"moving " + from + L" to " + to);
    StartUnix(L"mv", L"", {from, to});
    // Both halves are needed, so that the source being gone or the target being there does not
    // pass alone. `to` must not name an existing folder, since mv would then put the source inside
    // it.
    if (!WaitUntil([&] { return !PathExists(from) && PathExists(to); }, 10000))
        throw DriverError(L"not moved: " + from);
}

// The parent must exist. For a parent of 20 characters and a length of 100, four levels of 19
// bring the path to 96, and the last level adds a separator and three letters.
std::wstring MakeLongFolder(const std::wstring& parent, size_t length) {
    static const std::wstring level = L"\\Длинная папка базы";
    // Two characters are the least that can be added: a separator and one letter. The loop keeps
    // the same two in reserve.
    if (parent.size() + 2 > length) throw DriverError(L"the folder is longer already: " + parent);
    ScopedStep step(L"making a folder of " + std::to_wstring(length) + L" characters in " + parent);
    std::wstring folder = parent;
    while (folder.size() + level.size() + 2 <= length) {
        folder += level;
        MakeFolder(LongName(folder));
    }
    // The last level takes what is left (at least one character).
    folder += L"\\" + std::wstring(length - folder.size() - 1, L'д');
    MakeFolder(LongName(folder));
    return folder;
}

TempFolder::TempFolder(const std::wstring& label) {
    static int counter = 0;
    wchar_t temp[MAX_PATH];
    DWORD n = ::GetTempPathW(MAX_PATH, temp);
    // When the buffer is too small, GetTempPathW returns the size it needs, so a large result is a
    // failure too.
    if (n == 0 || n >= MAX_PATH) throw DriverError("no temporary folder");
    // Fixed-width numbers: the process and the moment keep names apart between runs, and the
    // path's length does not depend on them.
    wchar_t unique[32];
    ::swprintf(unique, 32, L"-%08lX-%08lX-%04d", ::GetCurrentProcessId(), ::GetTickCount(), ++counter % 10000);
    // The temporary path already ends in a backslash. The suffix is 23 characters: 9 for the
    // process, 9 for the tick count and 5 for the counter, which is cut to four digits.
    path_ = std::wstring(temp) + label + unique;
    MakeFolder(path_);
}

// The result is dropped, so leftovers do not fail a test.
TempFolder::~TempFolder() { RemoveTree(path_); }

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    base::UniqueFind search(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    // A folder that cannot be listed looks the same as an empty one; a caller that must tell them
    // apart asks PathExists.
    if (!search) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search.get(), &data));
    return names;
}

} // namespace e2e
