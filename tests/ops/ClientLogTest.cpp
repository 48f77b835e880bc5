/*
 * Follows the client's log from bytes to lines: decoding by a leading byte order mark or else a
 * code page, cutting at line ends, and reading a whole file with the same outcome. The first two
 * are tested on tables of small inputs, the last on real files in a temporary folder. The code
 * page 1251 is passed in wherever text is compared, so the results do not hang on the system's own
 * setting.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "ops/ClientLog.h"
#include "ui/Error.h"
#include "ui/Handle.h"

using Lines = std::vector<std::wstring>;

TEST(ClientLog, DecodesByBomOrElseTheAnsiPage) {
    // Texts that hold zero bytes are given with their length, since a plain literal would end at
    // the first zero. The odd one has five bytes: the mark, one whole unit for A, and a single
    // byte left over that becomes U+FFFD.
    struct Case { const char* name; std::string bytes; std::wstring text; } cases[] = {
        {"CP1251", "\xC4\xE0\xEC\xEF \xE2\xFB\xE3\xF0\xF3\xE6\xE5\xED", L"Дамп выгружен"},
        {"UTF-8 BOM", "\xEF\xBB\xBF\xD0\x94\xD0\xB0", L"Да"},
        {"UTF-16 LE BOM", std::string("\xFF\xFE\x14\x04\x30\x04\x0D\x00\x0A\x00", 10), L"Да\r\n"},
        {"UTF-16 BE BOM", std::string("\xFE\xFF\x04\x14\x04\x30", 6), L"Да"},
        {"UTF-16 odd byte", std::string("\xFF\xFE\x41\x00\x42", 5), L"A\xFFFD"},
        {"BOM only", "\xEF\xBB\xBF", L""},
        {"empty", "", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeLogText(c.bytes, 1251), c.text) << c.name;
}

TEST(ClientLog, SplitsAtEveryKindOfLineEnd) {
    // A line end closes a line instead of separating two, so "a\r\n" is one line and "\r\n" one
    // empty line. CR and LF in that order count once: "a\r\r\nb" has a lone CR and then a pair,
    // hence one empty line between.
    struct Case { const wchar_t* text; Lines lines; } cases[] = {
        {L"", {}},
        {L"a", {L"a"}},
        {L"a\r\n", {L"a"}},
        {L"a\r\nb\r\n", {L"a", L"b"}},
        {L"a\nb", {L"a", L"b"}},
        {L"a\rb\r", {L"a", L"b"}},
        {L"a\r\n\r\nb", {L"a", L"", L"b"}},
        {L"a\n\nb\n", {L"a", L"", L"b"}},
        {L"\r\n", {L""}},
        {L"\n\r", {L"", L""}},    // LF then a lone CR: two line ends
        {L"a\r\r\nb", {L"a", L"", L"b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(ClientLog, ReadsAFile) {
    TempFolder dir;
    WriteBytes(dir / L"log.txt", "\xCD\xE0\xF7\xE0\xEB\xEE\r\n\r\n\xCA\xEE\xED\xE5\xF6\r\n");
    EXPECT_EQ(ReadLogLines(dir / L"log.txt", 1251), (Lines{L"Начало", L"", L"Конец"}));
    WriteBytes(dir / L"empty.txt", "");
    EXPECT_EQ(ReadLogLines(dir / L"empty.txt", 1251), Lines{});
    // Larger than one read: the whole file comes back.
    std::string big(200000, 'x');
    // The short last line shows that the tail after the long run arrives too.
    big += "\r\ny";
    WriteBytes(dir / L"big.txt", big);
    Lines bigLines = ReadLogLines(dir / L"big.txt", 1251);
    ASSERT_EQ(bigLines.size(), 2u);
    EXPECT_EQ(bigLines[0].size(), 200000u);
    EXPECT_EQ(bigLines[1], L"y");
}

TEST(ClientLog, MissingFileIsAnInOutError) {
    TempFolder dir;
    try {
        ReadLogLines(dir / L"log.txt");
        ADD_FAILURE() << "no error";
    } catch (const ui::InOutError& e) {
        // The system's code for a file that is not there, in a folder that is.
        EXPECT_EQ(e.Code(), 2u);
        EXPECT_EQ(e.Message(), L"File not found");
    }
    // Here the folder is missing as well; only the kind of exception is checked, not its code.
    EXPECT_THROW(ReadLogLines(dir / L"нет\\log.txt"), ui::InOutError);
}
