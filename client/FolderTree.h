#pragma once
// A folder of our own removed with all it holds (the trial restore's scratch base).
#include <string>

// Raises base::SystemError naming the first file or folder that would not go.
void RemoveFolderTree(const std::wstring& folder);
