#pragma once
// bdadmin81.exe /verify "<file.dt>" [settings file]: the trial restore of any dump, with the
// client, user, password, VerifyFolder and Timeout of the settings; console and log as /backup.
// Exit 0 when it loads, 14 when it does not, the codes of /backup for the rest.
#include <string>

int RunVerifyCommand(const std::wstring& dumpFile, const std::wstring& settingsFile);
