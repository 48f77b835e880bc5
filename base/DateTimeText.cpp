#include "base/DateTimeText.h"

namespace {

std::wstring LocaleText(LCTYPE type) {
    wchar_t buf[128] = {};
    int n = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buf, static_cast<int>(std::size(buf)));
    return n > 0 ? std::wstring(buf) : std::wstring();
}

std::function<FormatSettings()>& Reader() {
    static std::function<FormatSettings()> reader = ReadUserFormatSettings;
    return reader;
}

FormatSettings& Current() {
    static FormatSettings current = Reader()();
    return current;
}

std::wstring TwoDigits(int v) {
    wchar_t buf[4];
    swprintf(buf, 4, L"%02d", v);
    return buf;
}

} // namespace

FormatSettings ReadUserFormatSettings() {
    FormatSettings f;
    if (auto s = LocaleText(LOCALE_SSHORTDATE); !s.empty()) f.shortDate = s;
    if (auto s = LocaleText(LOCALE_STIME); !s.empty()) f.timeSeparator = s;
    f.hourLeadingZero = LocaleText(LOCALE_ITLZERO) == L"1";
    f.twelveHour = LocaleText(LOCALE_ITIME) == L"0";
    f.amDesignator = LocaleText(LOCALE_S1159);
    f.pmDesignator = LocaleText(LOCALE_S2359);
    f.designatorBefore = LocaleText(LOCALE_ITIMEMARKPOSN) == L"1";
    return f;
}

void ReloadFormatSettings() { Current() = Reader()(); }

void SetFormatSettingsReader(std::function<FormatSettings()> reader) {
    Reader() = reader ? std::move(reader) : std::function<FormatSettings()>(ReadUserFormatSettings);
    ReloadFormatSettings();
}

std::wstring ShortDateText(const SYSTEMTIME& t, const FormatSettings& f) {
    wchar_t buf[128] = {};
    // The platform formats the picture, month names included.
    int n = ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &t, f.shortDate.c_str(), buf,
                              static_cast<int>(std::size(buf)), nullptr);
    return n > 0 ? std::wstring(buf) : std::wstring();
}

std::wstring DateTimeText(const SYSTEMTIME& t, const FormatSettings& f) {
    std::wstring text = ShortDateText(t, f);
    if (t.wHour == 0 && t.wMinute == 0 && t.wSecond == 0) return text;

    int hour = t.wHour;
    if (f.twelveHour) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    std::wstring time = f.hourLeadingZero ? TwoDigits(hour) : std::to_wstring(hour);
    time += f.timeSeparator + TwoDigits(t.wMinute) + f.timeSeparator + TwoDigits(t.wSecond);
    if (f.twelveHour) {
        const std::wstring& designator = t.wHour < 12 ? f.amDesignator : f.pmDesignator;
        time = f.designatorBefore ? designator + L" " + time : time + L" " + designator;
    }
    return text + L" " + time;
}

std::wstring DateTimeText(const SYSTEMTIME& t) { return DateTimeText(t, Current()); }
std::wstring ShortDateText(const SYSTEMTIME& t) { return ShortDateText(t, Current()); }
