/*
 * Deletes a folder depth first: what it holds goes before the folder itself, subfolders by
 * recursion. The first failed removal raises, and what was deleted by then stays deleted.
 */
#include "FolderTree.h"

#include <windows.h>

#include "base/Error.h"
#include "base/Handle.h"

void RemoveFolderTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    {
        // The search handle is closed at the end of this block, before the folder is removed: an
        // open search would hold the folder.
        base::UniqueFind search(::FindFirstFileW((folder + L"\\*").c_str(), &data));
        if (search) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring path = folder + L"\\" + name;
                // A link is removed as itself, never followed into what it points at.
                const bool folderItself = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                                          !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
                if (folderItself) {
                    RemoveFolderTree(path);
                    continue;
                }
                // DeleteFileW refuses a read-only file. A failure to clear the attribute shows up
                // in the removal below.
                if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                    ::SetFileAttributesW(path.c_str(), data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
                // A folder that gets this far is a link, and RemoveDirectoryW removes just the
                // link.
                const BOOL removed = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(path.c_str())
                                                                                         : ::DeleteFileW(path.c_str());
                if (!removed) throw base::SystemError(::GetLastError(), L"Не удалось удалить " + path);
            } while (::FindNextFileW(search.get(), &data));
        }
    }
    // A folder already gone from an existing parent counts as removed.
    if (!::RemoveDirectoryW(folder.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        throw base::SystemError(::GetLastError(), L"Не удалось удалить папку " + folder);
}
