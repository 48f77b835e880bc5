#pragma once
// The dumps of this tool's naming in an archive folder, for keeping the last N of them: a dated
// dump "<date>.dt" and the earlier dumps of a day kept aside, "<date> HH-MM-SS.dt" and
// "<date> HH-MM-SS (n).dt"; <date> is what the user's short date format writes for that day.
// Any other file, another ".dt" among them, is not one.
#include <windows.h>

#include <string>
#include <vector>

#include "base/DateTimeText.h"

struct OwnDump {
    std::wstring path;
    SYSTEMTIME day{};
    int secondOfDay = 0; // the dated dump of a day comes after everything kept aside that day
    int attempt = 0;
    FILETIME written{};
};

std::vector<OwnDump> OwnDumps(const std::wstring& folder, const FormatSettings& format);
// The dumps to remove so that `keep` stay: the current one always, then the newest others.
std::vector<std::wstring> DumpsBeyond(std::vector<OwnDump> dumps, unsigned keep, const std::wstring& current);
