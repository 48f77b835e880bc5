#pragma once
// The command line read the way the 1C client reads it: blanks and tabs split tokens outside
// double quotes; inside quotes everything is literal and "" stands for one quote; the quotes
// themselves are dropped; a backslash is never special.
#include <string>
#include <string_view>
#include <vector>

namespace standin {

std::vector<std::wstring> SplitTokens(std::wstring_view text);
// The tokens after the program's own name (quoted or not), as GetCommandLineW gives it.
std::vector<std::wstring> ArgumentsOf(std::wstring_view commandLine);

} // namespace standin
