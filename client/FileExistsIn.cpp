#include "FileExistsIn.h"

#include "FolderLength.h"

#include "ui/Error.h"
#include "ui/Handle.h"

bool FileExistsIn(const std::wstring& folder, const std::wstring& name) {
    if (!FitsAsCurrentFolder(folder)) throw ui::InOutError(ERROR_FILENAME_EXCED_RANGE);
    if (!::SetCurrentDirectoryW(folder.c_str())) throw ui::InOutError(::GetLastError());
    // FindFirstFile passes over no entry for its attributes: folders, hidden and system ones count.
    WIN32_FIND_DATAW found;
    ui::UniqueFind search(::FindFirstFileW(name.c_str(), &found));
    return static_cast<bool>(search);
}
