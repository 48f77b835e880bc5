#pragma once
// bdadmin81.exe /backup [settings file]: the settings read and checked, the log opened, then the
// backup itself. Returns the exit code.
#include <string>

#include "client/BackupSettings.h"
#include "ops/BackupExit.h"

int RunBackupCommand(const std::wstring& settingsFile);

// The exit code of a settings file the run cannot go on with.
BackupExit ExitOf(SettingsFault fault);
