#pragma once
// The time-stamp text of journal lines and session start times, from the user's formats.
#include <windows.h>
#include <functional>
#include <string>

struct FormatSettings {
    std::wstring shortDate = L"dd.MM.yyyy"; // the system's short date picture
    std::wstring timeSeparator = L":";
    bool hourLeadingZero = false;
    bool twelveHour = false;
    std::wstring amDesignator, pmDesignator;
    bool designatorBefore = false;
};

// The user's current regional settings.
FormatSettings ReadUserFormatSettings();

// Re-reads the settings in force for the program, as when the system announces a change.
void ReloadFormatSettings();
// Tests replace the reader (Wine keeps a running program's locale values after a change).
void SetFormatSettingsReader(std::function<FormatSettings()> reader);

// Short date, then the time unless hours, minutes and seconds are all zero.
std::wstring DateTimeText(const SYSTEMTIME& t, const FormatSettings& f);
std::wstring DateTimeText(const SYSTEMTIME& t);
std::wstring ShortDateText(const SYSTEMTIME& t, const FormatSettings& f);
std::wstring ShortDateText(const SYSTEMTIME& t);
