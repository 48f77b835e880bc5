/*
 * Checks the text shown in the error box and the messages made from I/O error codes, each by a
 * table of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "base/Error.h"
#include "ui/Application.h"

TEST(ErrorBox, AddsFullStopOnlyAfterCharactersAboveIt) {
    // The last character's code decides: '5' is 0x35, above 0x2E for '.', so a stop is added,
    // while '-' at 0x2D gets none.
    struct Case { const wchar_t* in; const wchar_t* out; } cases[] = {
        {L"File not found", L"File not found."},
        {L"Готово.", L"Готово."},
        {L"Ошибка!", L"Ошибка!"},     // '!' is below '.'
        {L"Код 5", L"Код 5."},        // digits are above '.'
        {L"", L""},
        {L"a-", L"a-"},               // '-' is below '.'
        {L"path/", L"path/."},        // '/' is above '.'
    };
    for (const auto& c : cases) EXPECT_EQ(ui::ErrorBoxText(c.in), c.out) << c.in;
}

TEST(InOutError, CarriesSystemCodeAndItsText) {
    // Codes 2 to 5 have texts of their own; 21 and 123 check the form with the number.
    struct Case { DWORD code; const wchar_t* text; } cases[] = {
        {2, L"File not found"}, {3, L"Invalid filename"}, {4, L"Too many open files"},
        {5, L"File access denied"}, {21, L"I/O error 21"}, {123, L"I/O error 123"},
    };
    for (const auto& c : cases) {
        base::InOutError e(c.code);
        EXPECT_EQ(e.Code(), c.code);
        EXPECT_EQ(e.Message(), c.text);
    }
}
