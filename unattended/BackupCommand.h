#pragma once
// bdadmin81.exe /backup [settings file]: the settings read and checked, the log opened, then the
// backup itself.
#include <string>
#include <vector>

#include "settings/BackupSettings.h"
#include "ops/BackupExit.h"

// Every base of the file, or only those named (/base), one after another.
BackupExit RunBackupCommand(const std::wstring& settingsFile, const std::vector<std::wstring>& names = {});
