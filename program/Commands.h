#pragma once
// The commands of the command line (CommandLine.h), run without the main window.
#include <optional>
#include <string>
#include <vector>

// The exit code of the command the arguments name, or nothing when they name none: the window.
std::optional<int> RunCommand(const std::vector<std::wstring>& args);
