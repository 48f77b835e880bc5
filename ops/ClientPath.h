#pragma once
// The archive folder's two files: the dated dump and the client's log.
#include <string>

// folder\<date text>.dt; characters a file name cannot hold (\ / : * ? " < > |) become "-".
std::wstring DumpFileName(const std::wstring& arhFolder, const std::wstring& dateText);
// folder\log.txt
std::wstring LogFileName(const std::wstring& arhFolder);
