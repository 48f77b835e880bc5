// /set-password's write as the settings file comes: in each encoding Notepad saves, with the line
// ends it has, and refused when a section is given twice.
#include <gtest/gtest.h>

#include <windows.h>

#include "Paths.h"
#include "TextBytes.h"
#include "base/Error.h"
#include "base/Text.h"
#include "settings/Protect.h"
#include "settings/SettingsText.h"
#include "unattended/PasswordStore.h"

using e2e::Ansi;
using e2e::Utf16;

namespace {

std::wstring WithEnds(std::wstring text, const std::wstring& eol) {
    // Moving on by the length of the inserted line end steps over it; otherwise the search would
    // find the \n of a fresh \r\n again and never finish.
    for (size_t at = 0; (at = text.find(L'\n', at)) != std::wstring::npos; at += eol.size()) text.replace(at, 1, eol);
    return text;
}

TEST(SavePassword, WritesTheFileBackInItsEncodingAndLineEnds) {
    e2e::TempFolder folder{L"bdunattended Кодировки"};
    const std::wstring file = folder / L"bdadmin81.ini";
    // A comment, keys on both sides of the password and Cyrillic text make damage to the
    // neighbouring lines or to the encoding visible.
    const std::wstring lines = L"; ночная выгрузка\n[Backup]\nInfobase=D:\\Базы\\Торговля\nPassword=прежний\nKeep=3\n";
    // bytes encodes a text as the case's file stores it. It both makes the file and works out the
    // bytes expected afterwards.
    struct Case { const char* name; std::wstring eol; std::string (*bytes)(std::wstring_view); TextEncoding encoding; };
    const Case cases[] = {
        {"ANSI, CRLF", L"\r\n", Ansi, TextEncoding::Ansi},
        {"UTF-8, LF", L"\n", [](std::wstring_view t) { return base::WideToUtf8(t); }, TextEncoding::Utf8},
        {"UTF-8 with BOM, CR", L"\r", [](std::wstring_view t) { return "\xEF\xBB\xBF" + base::WideToUtf8(t); },
         TextEncoding::Utf8Bom},
        {"UTF-16 LE, CRLF", L"\r\n", [](std::wstring_view t) { return Utf16(t, false); }, TextEncoding::Utf16Le},
        {"UTF-16 BE, LF", L"\n", [](std::wstring_view t) { return Utf16(t, true); }, TextEncoding::Utf16Be},
    };
    for (const Case& c : cases) {
        const std::wstring before = WithEnds(lines, c.eol);
        e2e::WriteFileUtf8(file, c.bytes(before));
        SavePassword(file, L"пароль \"1\"");

        const std::string bytes = e2e::ReadFileBytes(file);
        const SettingsText after = DecodeSettingsText(bytes, file);
        // Checked apart from the comparison below, which encodes both sides itself and so could
        // not tell a lost byte order mark or a changed encoding.
        EXPECT_EQ(after.encoding, c.encoding) << c.name;
        // "Password=" has 9 characters, so value is the first one after the equals sign. The end
        // is the first \r or \n, whichever the case uses.
        const size_t value = after.text.find(L"Password=") + 9, end = after.text.find_first_of(L"\r\n", value);
        ASSERT_NE(end, std::wstring::npos) << c.name;
        EXPECT_EQ(UnprotectPassword(after.text.substr(value, end - value)), L"пароль \"1\"") << c.name;
        // Only the value changed: the same bytes as the old file with its old value.
        EXPECT_EQ(c.bytes(after.text.substr(0, value) + L"прежний" + after.text.substr(end)), c.bytes(before)) << c.name;
    }
}

// As the refusal of a clear password tells the administrator to do, in a file Notepad saved in ANSI.
TEST(SavePassword, ReplacesAClearCyrillicPasswordOfAnAnsiFile) {
    e2e::TempFolder folder{L"bdunattended Пароль"};
    const std::wstring file = folder / L"bdadmin81.ini";
    e2e::WriteFileUtf8(file, Ansi(L"[Backup]\r\nInfobase=D:\\1C\r\nPassword=пароль\r\n"));
    SavePassword(file, L"пароль");
    const std::string text = e2e::ReadFileBytes(file);
    // The expected start is plain ASCII, so it can be compared as bytes in an ANSI file without
    // decoding. It also shows that the new value took the old one's line.
    EXPECT_EQ(text.rfind("[Backup]\r\nInfobase=D:\\1C\r\nPassword=dpapi:", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("\r\n")) << text;
}

TEST(SavePassword, SectionGivenTwiceIsRefusedAndLeftByteForByte) {
    e2e::TempFolder folder{L"bdunattended Пароль"};
    const std::wstring file = folder / L"bdadmin81.ini";
    const std::string twice = "[Backup]\r\nInfobase=D:\\База\r\n[Client]\r\n[backup]\r\nPassword=x\r\n";
    e2e::WriteFileUtf8(file, twice);
    // Caught by hand and not with EXPECT_THROW, because the message must name both lines.
    try {
        SavePassword(file, L"секрет");
        ADD_FAILURE() << "written";
    } catch (const base::Exception& e) {
        EXPECT_NE(e.Message().find(L"строка 4: раздел [backup] задан повторно (впервые в строке 1)"), std::wstring::npos)
            << base::WideToUtf8(e.Message());
    }
    EXPECT_EQ(e2e::ReadFileBytes(file), twice);
}

} // namespace

namespace {

// /set-password /base: the password goes into that base's section; the shared one and the other
// bases keep theirs.
TEST(SavePassword, IntoTheNamedBasesSectionOnly) {
    e2e::TempFolder folder{L"bdunattended Базы"};
    const std::wstring file = folder / L"bdadmin81.ini";
    // One base has no password line yet; the other has one, and its header carries extra spaces
    // and quotes that are not part of the name.
    const std::string before = "[Backup]\r\nPassword=общий\r\n[Backup Склад]\r\nInfobase=D:\\Склад\r\n"
                               "[Backup  \"Касса\" ]\r\nInfobase=D:\\Касса\r\nPassword=кассы\r\n";
    e2e::WriteFileUtf8(file, before);
    // Lower case must still find the section of Склад, so names match without regard to case in
    // Cyrillic too.
    SavePassword(file, L"пароль склада", {L"склад"});
    // Works on the file the first call has written, so that result must still be readable as
    // settings.
    SavePassword(file, L"пароль кассы", {L"Касса"});
    const std::wstring text = base::Utf8ToWide(e2e::ReadFileBytes(file));
    const size_t store = text.find(L"[Backup Склад]\r\nPassword=dpapi:");
    ASSERT_NE(store, std::wstring::npos) << "a new line right after the base's header";
    EXPECT_NE(text.find(L"[Backup]\r\nPassword=общий\r\n"), std::wstring::npos) << "the shared one kept";
    const size_t cash = text.find(L"[Backup  \"Касса\" ]\r\nInfobase=D:\\Касса\r\nPassword=dpapi:");
    ASSERT_NE(cash, std::wstring::npos) << "its own line replaced";
    // The search starts at this base's header, because the first dpapi: in the file belongs to the
    // other base.
    const size_t value = text.find(L"dpapi:", cash), end = text.find(L"\r\n", value);
    EXPECT_EQ(UnprotectPassword(text.substr(value, end - value)), L"пароль кассы");

    EXPECT_THROW(SavePassword(file, L"x", {L"Зарплата"}), base::Exception) << "a base the file does not have";
}

} // namespace
