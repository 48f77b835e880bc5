#pragma once
// The settings file every unattended command reads first.
#include <string>

#include "settings/Settings.h"

// The file's values. One that cannot be read, or is not there, raises base::Exception with the
// line the command tells; every command is still at its code 2 (settings) then and ends with it.
SettingsFileValues CommandSettings(const std::wstring& file);
