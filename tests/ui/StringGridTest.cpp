/*
 * Checks a grid whose row 0 becomes the list view's column headers and whose other rows become its
 * items, so grid row r is item r - 1. The tests write through the grid and read back both from it
 * and by raw list view messages, which shows that the control and the cell store agree. Shrinking
 * and growing the row count and the time to fill a thousand rows are covered too.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ui/Controls.h"

namespace {

struct Host : ui::Container {
    Host() { CreateOwn(0, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, L"grid host", {100, 100, 560, 220}, nullptr, nullptr, true); }
};

// Reads a cell the way another process does: the list view asks its parent for the text.
std::wstring ItemText(HWND list, int item, int sub) {
    wchar_t buf[256] = L"?";
    LVITEMW it{};
    it.iSubItem = sub;
    it.pszText = buf;
    it.cchTextMax = 256;
    // The message returns the number of characters copied without the terminator, and that sets
    // the length of the result.
    LRESULT n = ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
    return std::wstring(buf, static_cast<size_t>(n));
}

std::wstring HeaderText(HWND list, int col) {
    // Stays "?" if the header writes nothing, so a failed request cannot pass for an empty header.
    wchar_t buf[256] = L"?";
    HDITEMW hi{};
    hi.mask = HDI_TEXT;
    hi.pszText = buf;
    hi.cchTextMax = 256;
    ::SendMessageW(ListView_GetHeader(list), HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
    return buf;
}

class StringGridTest : public ::testing::Test {
protected:
    // Declared before grid, so the parent window exists when the grid is built and goes after it.
    Host host;
    ui::StringGrid grid{host,
                        {.bounds = {0, 0, 521, 169},
                         .id = 130,
                         .cols = 3,
                         .rows = 2,
                         .colWidth = 171,
                         .rowHeight = 20,
                         .cellColor = ui::Rgb(0xFCFCDA),
                         .fixedColor = ui::Rgb(0xFFDB01)}};
    HWND list() const { return grid.Handle(); }
};

} // namespace

TEST_F(StringGridTest, HeaderRowIsTheColumnHeaders) {
    grid.SetCell(0, 0, L"Пользователь");
    grid.SetCell(1, 0, L"Интерфейс");
    grid.SetCell(2, 0, L"Время подключения");
    EXPECT_EQ(HeaderText(list(), 0), L"Пользователь");
    EXPECT_EQ(HeaderText(list(), 2), L"Время подключения");
    EXPECT_EQ(grid.Cell(1, 0), L"Интерфейс");
    EXPECT_EQ(ListView_GetItemCount(list()), 1); // two rows: header and one empty row
    EXPECT_EQ(ItemText(list(), 0, 0), L"");
}

TEST_F(StringGridTest, ItemTextComesFromTheCellStore) {
    // Three rows are the header and two items: cell row 1 is read back as item 0, row 2 as item 1.
    grid.SetRowCount(3);
    grid.SetCell(0, 1, L"Администратор");
    grid.SetCell(1, 1, L"Конфигуратор");
    grid.SetCell(2, 2, L"21.12.2024 3:16:05");
    EXPECT_EQ(ItemText(list(), 0, 0), L"Администратор");
    EXPECT_EQ(ItemText(list(), 0, 1), L"Конфигуратор");
    EXPECT_EQ(ItemText(list(), 1, 2), L"21.12.2024 3:16:05");
    EXPECT_EQ(ItemText(list(), 1, 0), L"");

    // A buffer shorter than the text gets its beginning, terminated.
    wchar_t small[5];
    LVITEMW it{};
    it.iSubItem = 0;
    it.pszText = small;
    it.cchTextMax = 5;
    ::SendMessageW(list(), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&it));
    // Five places hold four characters and the terminator.
    EXPECT_STREQ(small, L"Адми");
}

TEST_F(StringGridTest, HiddenRowsKeepTheirTexts) {
    grid.SetRowCount(4);
    for (int r = 1; r < 4; ++r) grid.SetCell(0, r, L"user" + std::to_wstring(r));
    // Only the count shrinks: one item is left in the list, while the texts of rows 2 and 3 stay
    // in the store and can still be read through Cell.
    grid.SetRowCount(2);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(ListView_GetItemCount(list()), 1);
    EXPECT_EQ(grid.Cell(0, 3), L"user3");
    // Changed while the other rows are hidden. After growing back, item 0 must show this text and
    // item 2, grid row 3, its old one.
    grid.SetCell(0, 1, L"new1");
    grid.SetRowCount(4);
    EXPECT_EQ(ListView_GetItemCount(list()), 3);
    EXPECT_EQ(ItemText(list(), 0, 0), L"new1");
    EXPECT_EQ(ItemText(list(), 2, 0), L"user3");

    grid.SetRowCount(0); // the header row always stays
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(ListView_GetItemCount(list()), 0);
}

TEST_F(StringGridTest, ThousandRowsFillFast) {
    // Shown, so that painting is part of the measured time.
    host.Show();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) {
        // Growing by one row at a time makes each step pay for a resize. i = 0 gives 2 rows and
        // fills row 1; i = 999 gives 1001 rows, which are 1000 items.
        grid.SetRowCount(i + 2);
        for (int c = 0; c < 3; ++c) grid.SetCell(c, i + 1, L"cell " + std::to_wstring(i));
    }
    // The queue is drained and the list painted before the clock is read, so work put off through
    // messages is counted too.
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    ::UpdateWindow(list());
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(ms.count(), 1000);
    EXPECT_EQ(ListView_GetItemCount(list()), 1000);
    EXPECT_EQ(ItemText(list(), 999, 2), L"cell 999");
    RecordProperty("fill_ms", static_cast<int>(ms.count()));
}
