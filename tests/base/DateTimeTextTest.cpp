/*
 * Checks how a SYSTEMTIME becomes text under given format settings and how the program-wide
 * settings are read. The first test passes its settings to DateTimeText directly. The second uses
 * the overload without settings, which works from a stored copy filled through a replaceable
 * reader, so that test has to put the default reader back at the end.
 */
#include <gtest/gtest.h>

#include "base/DateTimeText.h"

namespace {

SYSTEMTIME At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    t.wMilliseconds = static_cast<WORD>(ms);
    return t;
}

// A 24-hour clock without a leading zero on the hour, so both designators stay empty.
FormatSettings Russian() { return FormatSettings{L"dd.MM.yyyy", L":", false, false, L"", L"", false}; }

FormatSettings American() { return FormatSettings{L"M/d/yyyy", L":", false, true, L"AM", L"PM", false}; }

} // namespace

TEST(DateTimeText, FollowsTheUsersFormats) {
    FormatSettings leadingZero = Russian();
    leadingZero.hourLeadingZero = true;
    FormatSettings prefix = American();
    prefix.designatorBefore = true;
    prefix.amDesignator = L"上午";
    prefix.pmDesignator = L"下午";
    FormatSettings dots = Russian();
    dots.timeSeparator = L".";
    dots.shortDate = L"yyyy-MM-dd";

    // The twelve-hour rows cover both ends of the clock: hour 0 prints as 12 with AM, hour 12
    // stays 12 with PM, and 13 becomes 1.
    struct Case { FormatSettings f; SYSTEMTIME t; const wchar_t* text; } cases[] = {
        {Russian(), At(2024, 12, 21, 3, 16, 5), L"21.12.2024 3:16:05"},
        {Russian(), At(2024, 12, 21, 23, 59, 59), L"21.12.2024 23:59:59"},
        {leadingZero, At(2024, 12, 21, 3, 16, 5), L"21.12.2024 03:16:05"},
        {American(), At(2024, 12, 21, 0, 0, 1), L"12/21/2024 12:00:01 AM"},
        {American(), At(2024, 12, 21, 12, 30, 0), L"12/21/2024 12:30:00 PM"},
        {American(), At(2024, 1, 2, 13, 5, 9), L"1/2/2024 1:05:09 PM"},
        {prefix, At(2024, 1, 2, 9, 5, 9), L"1/2/2024 上午 9:05:09"},
        {dots, At(2024, 3, 4, 10, 0, 0), L"2024-03-04 10.00.00"},
        // Exactly midnight is the date alone, whatever the milliseconds.
        {Russian(), At(2024, 12, 21, 0, 0, 0), L"21.12.2024"},
        {Russian(), At(2024, 12, 21, 0, 0, 0, 999), L"21.12.2024"},
        {American(), At(2024, 12, 21, 0, 0, 0, 500), L"12/21/2024"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateTimeText(c.t, c.f), c.text) << c.text;
}

TEST(DateTimeText, ReReadsSettingsThroughItsReader) {
    FormatSettings current = Russian();
    SetFormatSettingsReader([&] { return current; });
    const SYSTEMTIME t = At(2024, 12, 21, 15, 16, 5);
    EXPECT_EQ(DateTimeText(t), L"21.12.2024 15:16:05");
    current = American();
    EXPECT_EQ(DateTimeText(t), L"21.12.2024 15:16:05") << "nothing changes before the announcement";
    ReloadFormatSettings();
    EXPECT_EQ(DateTimeText(t), L"12/21/2024 3:16:05 PM");
    // The reader holds a reference to the local variable above, so it must be gone before the test
    // returns.
    SetFormatSettingsReader(nullptr);
}
