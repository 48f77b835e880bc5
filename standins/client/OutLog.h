#pragma once
// The /Out message file: code page 1251, CRLF, an older file replaced.
#include <string>
#include <vector>

namespace client {

void WriteOutLog(const std::wstring& path, const std::vector<std::wstring>& lines);
// A test's prepared log put in place byte for byte.
void CopyOutLog(const std::wstring& fixture, const std::wstring& path);

} // namespace client
