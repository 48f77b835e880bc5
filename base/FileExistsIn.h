#pragma once
#include <string>

// Makes the folder the process's current directory (lastingly) and tells whether an entry
// matching the name or mask is there, whatever its attributes. A folder that cannot be
// entered raises base::InOutError with the system's code.
bool FileExistsIn(const std::wstring& folder, const std::wstring& name);
