#pragma once
// bdadmin81.exe /check-archive [settings file] [/base <name>]...: every dump of each base's archive
// folder and every copy on its destinations read again and compared with its recorded hash; the
// monthly task. 0 when all match, 2 a settings fault, 19 a mismatch, a missing file or a place
// that could not be checked.
#include <string>
#include <vector>

#include "ops/BackupExit.h"

BackupExit RunCheckArchiveCommand(const std::wstring& settingsFile, const std::vector<std::wstring>& names = {});
