#pragma once
// Paths between the build (Unix) and the programs under Wine (Windows), and scratch folders.
#include <string>
#include <string_view>

namespace e2e {

// Wine maps the Unix root to drive Z:.
std::wstring WindowsPathOfUnix(std::string_view unixPath);

// The folder of a path (without the trailing separator).
std::wstring FolderOf(const std::wstring& path);
std::wstring FileNameOf(const std::wstring& path);

void WriteFileUtf8(const std::wstring& path, std::string_view content);
std::string ReadFileBytes(const std::wstring& path);
void MakeFolder(const std::wstring& path);
bool PathExists(const std::wstring& path);

// A fresh folder under the temporary folder, removed with everything in it at the end.
// The name may carry a readable part (Cyrillic and blanks welcome).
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

// Removes a folder and everything in it; false when something stayed.
bool RemoveTree(const std::wstring& path);

} // namespace e2e
