#include "base/MakeFolder.h"

#include <shlobj.h>

DWORD MakeFolder(const std::wstring& folder) {
    const int made = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    if (made == ERROR_ALREADY_EXISTS || made == ERROR_FILE_EXISTS) return ERROR_SUCCESS;
    return static_cast<DWORD>(made);
}
