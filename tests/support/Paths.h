#pragma once
// Paths between the build (Unix) and the programs under Wine (Windows), and scratch folders.
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Wine maps the Unix root to drive Z:.
std::wstring WindowsPathOfUnix(std::string_view unixPath);
// Wine's Unix path of a Windows one, or nothing; Wine exports the conversion from kernel32.
std::string UnixPathOf(const std::wstring& windowsPath);

// The folder of a path (without the trailing separator).
std::wstring FolderOf(const std::wstring& path);
std::wstring FileNameOf(const std::wstring& path);

void WriteFileUtf8(const std::wstring& path, std::string_view content);
std::string ReadFileBytes(const std::wstring& path);
// A UTF-8 file's lines, its BOM dropped, each without its CRLF or LF.
std::vector<std::wstring> TextLines(const std::wstring& path);
void MakeFolder(const std::wstring& path);
bool PathExists(const std::wstring& path);
// The names of the files and folders in a folder, in the order the system lists them.
std::vector<std::wstring> NamesIn(const std::wstring& folder);

// A fresh folder under the temporary folder, removed with everything in it at the end.
// The name may carry a readable part (Cyrillic and blanks welcome); the rest of it has the same
// length on every machine, so a path built inside it does too.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& label = L"bde2e");
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::wstring& Path() const noexcept { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

// A Unix symbolic link at `link` to the folder `target`, which Wine shows as a reparse point
// (its CreateSymbolicLinkW makes nothing): made by /bin/ln, waited for until Wine sees it.
void MakeFolderLink(const std::wstring& link, const std::wstring& target);
// Removes such a link itself (Wine's DeleteFileW leaves it, its RemoveDirectoryW follows it).
void RemoveLink(const std::wstring& link);

// Removes a folder and everything in it (a link in it as the link, never what it points to); false when something stayed. Long paths are fine: the
// tree is walked through "\\?\" names, never through the shell.
bool RemoveTree(const std::wstring& path);

// Renames by the Unix rename, past Wine's sharing checks, as the owner of a junction on Windows
// could before the tool held the folder.
void MoveByUnix(const std::wstring& from, const std::wstring& to);

// The same path as a "\\?\" name, which the file functions take past MAX_PATH.
std::wstring LongName(const std::wstring& path);
// A folder inside parent whose full path is exactly length characters, made one level at a time
// with CreateDirectoryW (the shell's SHCreateDirectoryExW hangs under Wine on such paths).
std::wstring MakeLongFolder(const std::wstring& parent, size_t length);

} // namespace e2e
