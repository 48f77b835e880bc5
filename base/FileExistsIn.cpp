#include "base/FileExistsIn.h"

#include "base/FolderLength.h"

#include "base/Error.h"
#include "base/Handle.h"

bool FileExistsIn(const std::wstring& folder, const std::wstring& name) {
    if (!FitsAsCurrentFolder(folder)) throw base::InOutError(ERROR_FILENAME_EXCED_RANGE);
    if (!::SetCurrentDirectoryW(folder.c_str())) throw base::InOutError(::GetLastError());
    // FindFirstFile passes over no entry for its attributes: folders, hidden and system ones count.
    WIN32_FIND_DATAW found;
    base::UniqueFind search(::FindFirstFileW(name.c_str(), &found));
    return static_cast<bool>(search);
}
