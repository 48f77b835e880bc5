#pragma once
// bdadmin81.exe /backup [settings file]: the settings read and checked, the log opened, then the
// backup itself. Returns the exit code.
#include <string>

int RunBackupCommand(const std::wstring& settingsFile);
