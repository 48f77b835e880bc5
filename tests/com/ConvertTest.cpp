/*
 * Checks how VARIANTs become text, int and SYSTEMTIME, in success and in failure. Small builders
 * write a type tag and its member straight into a ui::Variant, and the tests pass the VARIANT
 * behind it to the conversion. Failures run through FailureOf, which turns a ComError into its
 * message, so an error is compared as plain text.
 */
#include <gtest/gtest.h>

#include "com/ComErrorText.h"
#include "com/Convert.h"
#include "ui/Com.h"

namespace {

ui::Variant I4(LONG value) {
    ui::Variant v;
    v.get()->vt = VT_I4;
    v.get()->lVal = value;
    return v;
}

ui::Variant R8(double value) {
    ui::Variant v;
    v.get()->vt = VT_R8;
    v.get()->dblVal = value;
    return v;
}

// A VT_BSTR has to come from SysAllocString, because VariantClear frees it with SysFreeString; a
// plain literal pointer would break there.
ui::Variant Text(const wchar_t* value) {
    ui::Variant v;
    v.get()->vt = VT_BSTR;
    v.get()->bstrVal = ::SysAllocString(value);
    return v;
}

ui::Variant Date(DATE value) {
    ui::Variant v;
    v.get()->vt = VT_DATE;
    v.get()->date = value;
    return v;
}

// Sets only the tag, which is enough for VT_EMPTY and VT_NULL as they carry no value.
ui::Variant OfType(VARTYPE type) {
    ui::Variant v;
    v.get()->vt = type;
    return v;
}

// Read from the user's regional settings, so 2.5 is expected as "2,5" or "2.5" depending on the
// machine.
std::wstring DecimalSeparator() {
    wchar_t s[8] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, s, 8);
    return s;
}

// Only ComError is caught; another exception leaves the lambda and fails the test. The fallback
// text makes a missing error show up as a mismatch.
template <class F>
std::wstring FailureOf(F f) {
    try {
        f();
    } catch (const ComError& e) {
        return e.Message();
    }
    return L"(no failure)";
}

} // namespace

TEST(VariantText, ValuesAsTheUserLocaleWritesThem) {
    EXPECT_EQ(VariantText(*Text(L"Бухгалтерия предприятия").get()), L"Бухгалтерия предприятия");
    EXPECT_EQ(VariantText(*Text(L"").get()), L"");
    EXPECT_EQ(VariantText(*I4(-42).get()), L"-42");
    EXPECT_EQ(VariantText(*R8(2.5).get()), L"2" + DecimalSeparator() + L"5");
    EXPECT_EQ(VariantText(*OfType(VT_EMPTY).get()), L"");
}

// Null is an error here, while VT_EMPTY gives an empty string.
TEST(VariantText, NullRaises) {
    EXPECT_EQ(FailureOf([] { VariantText(*OfType(VT_NULL).get()); }),
              L"Невозможно преобразовать значение типа (Null) в тип (OleStr)");
}

TEST(VariantInt, NumbersAndDigits) {
    // 3.7 expects 4, so truncation would fail; 2.5 expects 2, so rounding halves up would fail
    // too. INT_MIN is the lowest value that still fits.
    struct Case { ui::Variant v; int out; } cases[] = {
        {I4(7), 7}, {I4(-1), -1}, {R8(3.7), 4}, {R8(2.5), 2}, {R8(-2147483648.0), INT_MIN},
        {Text(L"123"), 123}, {Text(L"-5"), -5}, {OfType(VT_EMPTY), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VariantInt(*c.v.get()), c.out) << c.out;
}

TEST(VariantInt, OutOfRangeAndNonNumbersRaiseWithText) {
    // 3e9 and 99999999999 both exceed INT_MAX, 2147483647.
    const std::wstring overflow = ComErrorText(DISP_E_OVERFLOW);
    EXPECT_EQ(FailureOf([] { VariantInt(*R8(3e9).get()); }), overflow);
    EXPECT_EQ(FailureOf([] { VariantInt(*Text(L"99999999999").get()); }), overflow);
    EXPECT_EQ(FailureOf([] { VariantInt(*Text(L"abc").get()); }), ComErrorText(DISP_E_TYPEMISMATCH));
    EXPECT_EQ(FailureOf([] { VariantInt(*OfType(VT_NULL).get()); }), ComErrorText(DISP_E_TYPEMISMATCH));
}

TEST(VariantDateTime, KeepsEverySecond) {
    constexpr DATE day = 45356; // 2024-03-05, a Tuesday
    // A time is a fraction of 86400 seconds, and 45296 = 12*3600 + 34*60 + 56. Most such fractions
    // are inexact in a double, so cutting instead of rounding could lose a second.
    struct Case { ui::Variant v; WORD hour, minute, second; } cases[] = {
        {Date(day), 0, 0, 0},
        {Date(day + 86399.0 / 86400), 23, 59, 59},
        {Date(day + 1.0 / 86400), 0, 0, 1},
        {Date(day + 45296.0 / 86400), 12, 34, 56},
        {R8(day + 0.5), 12, 0, 0}, // other types are taken as dates first
    };
    for (const auto& c : cases) {
        const SYSTEMTIME t = VariantDateTime(*c.v.get());
        EXPECT_EQ(t.wYear, 2024);
        EXPECT_EQ(t.wMonth, 3);
        EXPECT_EQ(t.wDay, 5);
        EXPECT_EQ(t.wDayOfWeek, 2);
        EXPECT_EQ(t.wHour, c.hour);
        EXPECT_EQ(t.wMinute, c.minute);
        EXPECT_EQ(t.wSecond, c.second) << c.hour << ':' << c.minute;
        EXPECT_EQ(t.wMilliseconds, 0);
    }
}

TEST(VariantDateTime, NonDatesRaise) {
    EXPECT_EQ(FailureOf([] { VariantDateTime(*OfType(VT_NULL).get()); }), ComErrorText(DISP_E_TYPEMISMATCH));
    EXPECT_EQ(FailureOf([] { VariantDateTime(*Text(L"не дата").get()); }), ComErrorText(DISP_E_TYPEMISMATCH));
}
