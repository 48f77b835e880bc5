#pragma once
// bdadmin81.exe /verify "<file.dt>" [settings file]: the trial restore of any dump, with the
// client, user, password, VerifyFolder and Timeout of the settings; console and log as /backup.
// Exit 0 when it loads, 14 when a load ran and failed, the codes of /backup for the rest (7 when
// the scratch base could not be made: the dump is not checked).
#include <string>

#include "ops/BackupExit.h"

BackupExit RunVerifyCommand(const std::wstring& dumpFile, const std::wstring& settingsFile);
