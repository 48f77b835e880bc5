/*
 * Checks the memo control on a real window: how appended lines are joined, that long text
 * survives, which edit styles it has, and how batches delay their lines. The fixture creates a
 * host form for each test, and each test makes its own memos on it and reads them back through the
 * control's text or window messages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Controls.h"

namespace {

class MemoTest : public ::testing::Test {
protected:
    MemoTest() {
        form.CreateForm({.caption = L"memo host", .clientWidth = 662, .clientHeight = 494, .style = WS_OVERLAPPEDWINDOW});
    }

    // The caller owns the memo. As a local of the test body it is destroyed before the fixture's
    // form, its parent.
    std::unique_ptr<ui::Memo> NewMemo() {
        return std::make_unique<ui::Memo>(
            form, ui::Memo::Options{.bounds = {120, 392, 534, 76}, .id = 121, .color = ui::Rgb(0xFCFCDA)});
    }

    ui::Form form;
};

// Keeps empty lines: "a\r\n\r\nb" gives "a", "" and "b". An empty text gives one empty line, and a
// final break adds one.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(L"\r\n", start)) != std::wstring::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

TEST_F(MemoTest, AppendLineBuildsExactlyTheGivenLines) {
    auto memo = NewMemo();
    EXPECT_EQ(memo->Text(), L"");
    // The empty first line matters: the memo's text is still empty after it, yet the next line
    // must be preceded by a break.
    const std::vector<std::wstring> lines = {L"", L"первая строка", L"", L"  с пробелами  ", L"Готово."};
    for (const auto& line : lines) memo->AppendLine(line);
    EXPECT_EQ(SplitLines(memo->Text()), lines);
    EXPECT_EQ(memo->LineCount(), 5);
}

TEST_F(MemoTest, FirstLineHasNoLeadingBreak) {
    auto memo = NewMemo();
    memo->AppendLine(L"Начало");
    EXPECT_EQ(memo->Text(), L"Начало");
    memo->AppendLine(L"Конец");
    EXPECT_EQ(memo->Text(), L"Начало\r\nКонец");
}

TEST_F(MemoTest, HasNoLengthLimit) {
    auto memo = NewMemo();
    const std::wstring filler(200, L'ж');
    for (int i = 0; i < 400; ++i) memo->AppendLine(filler);  // 80 000 characters, past 64 KB
    memo->AppendLine(L"последняя");
    std::wstring text = memo->Text();
    EXPECT_GT(text.size(), 80000u);
    // Text cut at a limit would lose its end, so the last line is the one to check.
    EXPECT_EQ(SplitLines(text).back(), L"последняя");
}

TEST_F(MemoTest, IsReadOnlyWithWrappedLinesAndAVerticalScrollBar) {
    auto memo = NewMemo();
    // A multiline edit control wraps only when it has neither horizontal scrolling style, hence
    // both absences below.
    LONG style = ::GetWindowLongW(memo->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL);
    EXPECT_FALSE(style & ES_AUTOHSCROLL) << "lines must wrap";
}

TEST_F(MemoTest, BatchPutsItsLinesInAtItsEndWithTheLastLineInView) {
    form.Show();
    // The reference: the same 200 lines added without a batch.
    auto plain = NewMemo();
    auto batched = NewMemo();
    for (int i = 0; i < 200; ++i) plain->AppendLine(L"строка " + std::to_wstring(i));
    // Added before the batch, so the memo has a known text to keep while lines are held back.
    batched->AppendLine(L"строка 0");
    {
        ui::Memo::Batch outer(*batched);
        {
            ui::Memo::Batch inner(*batched);
            for (int i = 1; i < 100; ++i) batched->AppendLine(L"строка " + std::to_wstring(i));
        }
        EXPECT_EQ(batched->Text(), L"строка 0") << "only the last batch's end puts the lines in";
        for (int i = 100; i < 200; ++i) batched->AppendLine(L"строка " + std::to_wstring(i));
        // Held lines are counted although Text() does not show them yet: 1 + 99 + 100.
        EXPECT_EQ(batched->LineCount(), 200);
    }
    EXPECT_EQ(batched->Text(), plain->Text());
    const LRESULT firstShown = ::SendMessageW(plain->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(firstShown, 150);
    EXPECT_EQ(::SendMessageW(batched->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), firstShown);
}

TEST_F(MemoTest, BatchEndedByAnExceptionKeepsItsLines) {
    auto memo = NewMemo();
    try {
        // Unwinding destroys the batch before the handler is entered, so its line must be in the
        // memo by the check below.
        ui::Memo::Batch batch(*memo);
        memo->AppendLine(L"до ошибки");
        throw std::runtime_error("сбой");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(memo->Text(), L"до ошибки");
}
