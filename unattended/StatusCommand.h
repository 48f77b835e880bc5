#pragma once
// bdadmin81.exe /status [settings file] [/base <name>]...: one line per base, whether it has a dump
// proven good younger than its MaxAge (default 26 hours), its last run and the task's next one;
// for the administrator in the morning and for a monitoring agent. 0 every base safe, 2 the
// settings file, 20 some base not safe.
#include <string>
#include <vector>

#include "CommandExit.h"

StatusExit RunStatusCommand(const std::wstring& settingsFile, const std::vector<std::wstring>& names = {});
