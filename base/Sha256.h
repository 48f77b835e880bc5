#pragma once
// SHA-256 of an open file through the system's CNG, read in pieces from its start.
#include <windows.h>

#include <string>

// 64 lower-case hex digits. Raises base::SystemError with `what`.
std::wstring Sha256Of(HANDLE file, const std::wstring& what);
