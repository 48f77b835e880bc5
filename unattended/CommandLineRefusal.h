#pragma once
// A wrong command line: journaled beside the settings file it names and, for a night's line, told
// to the event log as a failed night. Its exit code.
#include <string>

#include "ops/BackupExit.h"

BackupExit RefuseCommandLine(const std::wstring& why, const std::wstring& settingsFile, bool night);
