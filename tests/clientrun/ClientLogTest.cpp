#include <gtest/gtest.h>

#include "Paths.h"
#include "clientrun/ClientLog.h"
#include "base/Error.h"
#include "base/Text.h"

using Lines = std::vector<std::wstring>;

namespace {

// Limits that no test text reaches unless it means to.
constexpr LogLimits kWide{1000000, 1000000, 100000000, 1000000, 100000000};

// The text given to LogLines in pieces of the given size (0: in one piece).
Lines LinesOf(std::wstring_view text, size_t piece = 0, const LogLimits& limits = kWide) {
    Lines out;
    LogLines lines([&](const std::wstring& line) { out.push_back(line); }, L"E:\\Архив\\log.txt", limits);
    if (piece == 0) piece = text.size() + 1;
    for (size_t i = 0; i < text.size(); i += piece) lines.Add(text.substr(i, piece));
    lines.Finish();
    return out;
}

std::wstring Decoded(std::string_view bytes, size_t piece = 0) {
    LogDecoder decoder(1251);
    if (piece == 0) return decoder.Decode(bytes, true);
    // The first piece decides the encoding; the rest come a few bytes at a time.
    std::wstring text = decoder.Decode(bytes.substr(0, std::min(bytes.size(), size_t{16})), false);
    for (size_t i = 16; i < bytes.size(); i += piece) text += decoder.Decode(bytes.substr(i, piece), false);
    return text + decoder.Decode({}, true);
}

Lines ReadFromFile(const std::wstring& file, const LogLimits& limits = kWide) {
    Lines out;
    ReadLogForJournal(file, [&](const std::wstring& line) { out.push_back(line); }, 1251, limits);
    return out;
}

std::string Utf16Le(std::wstring_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

} // namespace

TEST(ClientLog, DecodesByBomByZeroBytesOrElseTheAnsiPage) {
    struct Case { const char* name; std::string bytes; std::wstring text; } cases[] = {
        {"CP1251", "\xC4\xE0\xEC\xEF \xE2\xFB\xE3\xF0\xF3\xE6\xE5\xED", L"Дамп выгружен"},
        {"UTF-8 BOM", "\xEF\xBB\xBF\xD0\x94\xD0\xB0", L"Да"},
        {"UTF-16 LE BOM", std::string("\xFF\xFE\x14\x04\x30\x04\x0D\x00\x0A\x00", 10), L"Да\r\n"},
        {"UTF-16 BE BOM", std::string("\xFE\xFF\x04\x14\x04\x30", 6), L"Да"},
        {"UTF-16 odd byte", std::string("\xFF\xFE\x41\x00\x42", 5), L"A\xFFFD"},
        {"UTF-16 LE without BOM", Utf16Le(L"Выгрузка 1 of 2\r\n"), L"Выгрузка 1 of 2\r\n"},
        {"UTF-16 BE without BOM", std::string("\x00O\x00K\x00 \x00\x31", 8), L"OK 1"},
        {"one zero byte in ANSI", std::string("li\0ne", 5), std::wstring(L"li\0ne", 5)},
        {"BOM only", "\xEF\xBB\xBF", L""},
        {"empty", "", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(Decoded(c.bytes), c.text) << c.name;
}

TEST(ClientLog, CharacterSplitBetweenPiecesIsCarriedOver) {
    const std::wstring text = L"Выгрузка «базы» — ✓ 😀 готово\r\n";
    const std::string utf8 = "\xEF\xBB\xBF" + base::WideToUtf8(text);
    const std::string utf16 = "\xFF\xFE" + Utf16Le(text);
    for (size_t piece : {1, 2, 3, 5}) {
        EXPECT_EQ(Decoded(utf8, piece), text) << "UTF-8 in pieces of " << piece;
        EXPECT_EQ(Decoded(utf16, piece), text) << "UTF-16 in pieces of " << piece;
    }
    // Shift-JIS: a double-byte page, where a lead byte cut off its trail byte is carried.
    LogDecoder sjis(932);
    const std::string bytes = "\x93\xfa\x96\x7b"; // 日本
    std::wstring jp = sjis.Decode(bytes.substr(0, 3), false);
    jp += sjis.Decode(bytes.substr(3), true);
    EXPECT_EQ(jp, L"日本");
}

TEST(ClientLog, SplitsAtEveryKindOfLineEndWhereverThePiecesEnd) {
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
    for (const auto& c : cases) {
        for (size_t piece : {0, 1, 2}) EXPECT_EQ(LinesOf(c.text, piece), c.lines) << c.text << " piece " << piece;
    }
}

TEST(ClientLog, CharactersTheJournalCannotShowBecomeMarksAndNoLineIsLost) {
    EXPECT_EQ(LinesOf(std::wstring(L"line1\r\nli\0ne2\r\nline3\r\n", 22)),
              (Lines{L"line1", L"li\xFFFDne2", L"line3"}));
    EXPECT_EQ(LinesOf(L"a\x01\x1B[0m\x7F\x85\tb"), (Lines{L"a\xFFFD\xFFFD[0m\xFFFD\xFFFD\tb"}));
    EXPECT_EQ(LinesOf(L"x\xD800y\xDC00z\xD83D\xDE00"), (Lines{L"x\xFFFDy\xFFFDz\xD83D\xDE00"}));
    // A binary log: every byte arrives as something to see, line by line.
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    LogDecoder decoder(1251);
    const Lines lines = LinesOf(decoder.Decode(binary, true));
    ASSERT_EQ(lines.size(), 3u); // LF and CR end lines
    size_t shown = 0;
    for (const auto& l : lines) shown += l.size();
    EXPECT_EQ(shown, 254u);
    for (const auto& l : lines) EXPECT_EQ(l.find(L'\0'), std::wstring::npos);
}

TEST(ClientLog, LongLineGoesInCutWithAMarkNamingTheWholeOne) {
    const LogLimits limits{10, 100, 10000, 100, 10000};
    const Lines lines = LinesOf(L"short\r\n" + std::wstring(25, L'x') + L"\r\nend", 7, limits);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"short");
    EXPECT_EQ(lines[1], std::wstring(10, L'x') +
                            L" \x2026 [строка обрезана: в ней 25 знаков, полностью она в файле E:\\Архив\\log.txt]");
    EXPECT_EQ(lines[2], L"end");
}

TEST(ClientLog, PastTheLimitsTheMiddleIsLeftOutWithALineSayingHowMuch) {
    std::wstring text;
    for (int i = 1; i <= 10; ++i) text += L"строка " + std::to_wstring(i) + L"\r\n";
    const std::wstring leftOut = L"Пропущено строк журнала клиента: 5; весь журнал в файле E:\\Архив\\log.txt";
    // By lines: three at the head, two at the tail.
    EXPECT_EQ(LinesOf(text, 4, LogLimits{100, 3, 10000, 2, 10000}),
              (Lines{L"строка 1", L"строка 2", L"строка 3", leftOut, L"строка 9", L"строка 10"}));
    // By characters: "строка N" is 8 or 9 of them.
    EXPECT_EQ(LinesOf(text, 0, LogLimits{100, 100, 24, 100, 17}),
              (Lines{L"строка 1", L"строка 2", L"строка 3", leftOut, L"строка 9", L"строка 10"}));
    // Within the limits nothing is left out.
    EXPECT_EQ(LinesOf(text, 0, LogLimits{100, 5, 10000, 5, 10000}).size(), 10u);
}

TEST(ClientLog, ReadsAFileOfAnySize) {
    e2e::TempFolder dir{L"bdclient тест"};
    e2e::WriteFileUtf8(dir / L"log.txt", "\xCD\xE0\xF7\xE0\xEB\xEE\r\n\r\n\xCA\xEE\xED\xE5\xF6\r\n");
    EXPECT_EQ(ReadFromFile(dir / L"log.txt"), (Lines{L"Начало", L"", L"Конец"}));
    e2e::WriteFileUtf8(dir / L"empty.txt", "");
    EXPECT_EQ(ReadFromFile(dir / L"empty.txt"), Lines{});

    // 30 MB, many times a read: its head and its tail in the journal, the count of the rest.
    std::string big;
    for (int i = 0; i < 600000; ++i) big += "Record " + std::to_string(i) + " ....................................\r\n";
    e2e::WriteFileUtf8(dir / L"big.txt", big);
    const Lines lines = ReadFromFile(dir / L"big.txt", LogLimits{});
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind(L"Пропущено", 0) != 0) ++at;
    ASSERT_LT(at, lines.size()) << "no line says what was left out";
    EXPECT_EQ(lines[at], L"Пропущено строк журнала клиента: " + std::to_wstring(600000 - (lines.size() - 1)) +
                             L"; весь журнал в файле " + dir / L"big.txt");
    EXPECT_EQ(lines.front().substr(0, 9), L"Record 0 ");
    EXPECT_EQ(lines[at - 1].substr(0, 7 + std::to_wstring(at - 1).size()), L"Record " + std::to_wstring(at - 1));
    EXPECT_EQ(lines.back().substr(0, 14), L"Record 599999 ");
    EXPECT_GT(lines.size(), 1000u);
    EXPECT_LT(lines.size(), 20002u);
}

TEST(ClientLog, MissingFileIsAnInOutError) {
    e2e::TempFolder dir{L"bdclient тест"};
    try {
        ReadFromFile(dir / L"log.txt");
        ADD_FAILURE() << "no error";
    } catch (const base::InOutError& e) {
        EXPECT_EQ(e.Code(), 2u);
        EXPECT_EQ(e.Message(), L"File not found");
    }
    EXPECT_THROW(ReadFromFile(dir / L"нет\\log.txt"), base::InOutError);
}

// The trial's words for success in a log of the client that ran under another ANSI page than
// the reader's: a Russian client writes CP1251 whatever the page; one that writes in the page
// loses the letters it cannot hold.
TEST(ClientLog, FindsThePhraseWhateverPageTheLogWasWrittenIn) {
    const std::wstring phrase = L"Загрузка информационной базы успешно завершена";
    const std::string cp1251 =
        "\xC7\xE0\xE3\xF0\xF3\xE7\xEA\xE0 \xE8\xED\xF4\xEE\xF0\xEC\xE0\xF6\xE8\xEE\xED\xED\xEE\xE9 \xE1\xE0\xE7\xFB "
        "\xF3\xF1\xEF\xE5\xF8\xED\xEE \xE7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xE0\r\n";
    const std::string lost = "???????? ?????????????? ???? ??????? ?????????\r\n";
    const std::string failure = "\xCE\xF8\xE8\xE1\xEA\xE0 \xF4\xEE\xF0\xEC\xE0\xF2\xE0 \xEF\xEE\xF2\xEE\xEA\xE0\r\n";
    struct Case { const char* name; std::string bytes; UINT page; LogPhrase said; } cases[] = {
        {"CP1251 under 1251", cp1251, 1251, LogPhrase::Found},
        {"CP1251 under 1252", cp1251, 1252, LogPhrase::Found},
        {"CP1251 under UTF-8", cp1251, CP_UTF8, LogPhrase::Found},
        {"UTF-8 BOM under 1252", "\xEF\xBB\xBF" + base::WideToUtf8(phrase), 1252, LogPhrase::Found},
        {"a failure in CP1251 under 1252", failure, 1252, LogPhrase::Missing},
        {"letters lost under 1252", lost, 1252, LogPhrase::CannotHold},
        {"question marks under 1251 are the client's own", lost, 1251, LogPhrase::Missing},
        {"question marks in a UTF-8 log", "\xEF\xBB\xBF" + lost, 1252, LogPhrase::Missing},
        {"a clean log in Latin letters", "Infobase restore finished\r\n", 1252, LogPhrase::Missing},
    };
    e2e::TempFolder dir{L"bdclient тест"};
    for (const auto& c : cases) {
        e2e::WriteFileUtf8(dir / L"log.txt", c.bytes);
        EXPECT_EQ(FindInLog(dir / L"log.txt", phrase, c.page), c.said) << c.name;
    }
}
