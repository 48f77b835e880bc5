#pragma once
// A folder and the folders above it that are missing, as the unattended run makes its archive and
// trial folders.
#include <windows.h>

#include <string>

// ERROR_SUCCESS when the folder is there afterwards, made or found; else the system's code.
DWORD MakeFolder(const std::wstring& folder);
