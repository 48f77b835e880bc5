#pragma once
// The client's /Out log: decoded by its BOM (UTF-8, UTF-16 LE or BE), otherwise in the ANSI
// code page, which is what the 8.1 client writes; then split into lines.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

std::wstring DecodeLogText(std::string_view bytes, UINT ansiCodePage = CP_ACP);
// CRLF, LF and a lone CR end a line; a line end at the very end adds no empty line.
std::vector<std::wstring> SplitLines(std::wstring_view text);
// Throws ui::InOutError with the system's code when the file cannot be opened or read.
std::vector<std::wstring> ReadLogLines(const std::wstring& file, UINT ansiCodePage = CP_ACP);

