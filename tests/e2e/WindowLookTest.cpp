// The main window as it looks and answers the keyboard: the grid's rules, the tab row, Enter on
// a focused button, and every window on the screen at a large text size.
#include <gtest/gtest.h>

#include "ClientRoad.h"
#include "Journal.h"
#include "JournalWait.h"
#include "ScreenWatch.h"
#include "base/Error.h"

using namespace e2e;

namespace {

constexpr COLORREF kWindowColor = RGB(0xFC, 0xFC, 0xDA);

RECT ClientOf(HWND hwnd) {
    RECT r{};
    ::GetClientRect(hwnd, &r);
    return r;
}

RECT WorkArea() {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

::testing::AssertionResult InsideWorkArea(HWND hwnd) {
    RECT r{}, work = WorkArea();
    ::GetWindowRect(hwnd, &r);
    if (r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window " << r.left << "," << r.top << "-" << r.right << "," << r.bottom
                                         << " outside the work area " << work.right << "x" << work.bottom;
}

// Tabs from the focused control of the window on until the control has the focus.
void TabTo(HWND window, HWND control) {
    for (int i = 0; i < 40 && FocusOf(window) != control; ++i) {
        HWND focus = FocusOf(window);
        if (!focus) throw DriverError("nothing has the focus");
        PressKey(focus, VK_TAB);
        WaitUntil([&] { return FocusOf(window) != focus; }, 2000);
    }
    if (FocusOf(window) != control) throw DriverError("Tab never reaches the control");
}

class Look : public ::testing::Test {
protected:
    BdAdminRun run;
};

TEST_F(Look, GridRulesItsRowsAndNothingBelowThem) {
    HWND grid = run.Get(ids::StringGrid1);
    const RECT row = ListViewItemRect(grid, 0); // the one empty row at start
    const RECT client = ClientOf(grid);
    POINT first{};
    const Pixels below = CapturePixels(grid, {0, row.bottom, client.right, client.bottom});
    EXPECT_EQ(below.CountOther(kWindowColor, &first), 0u) << "a rule at " << first.x << "," << first.y + row.bottom;
    // The row keeps its rules: one along its bottom, one at each column's edge.
    const Pixels bottom = CapturePixels(grid, {row.left, row.bottom - 1, row.right, row.bottom});
    EXPECT_EQ(bottom.CountOther(kWindowColor), static_cast<size_t>(row.right - row.left));
    const Pixels across = CapturePixels(grid, {row.left, row.top + 2, row.right, row.top + 3});
    EXPECT_EQ(across.CountOther(kWindowColor), 3u) << "three column edges";
    Screenshot(L"grid-at-start");
}

TEST_F(Look, TabRowBesideTheTabHasTheWindowColour) {
    HWND pages = run.Get(ids::PageControl);
    RECT sheet{};
    ::GetWindowRect(run.Get(ids::TabSheet), &sheet);
    ::MapWindowPoints(nullptr, pages, reinterpret_cast<POINT*>(&sheet), 2);
    // Right of the bold tab caption, from the top of the row down to the page, as far as the
    // window shows the control (it is a little wider than the client area).
    const int left = ClientOf(pages).right / 3, right = ClientOf(run.Main()).right;
    POINT first{};
    const Pixels row = CapturePixels(pages, {left, 0, right, sheet.top - 3});
    EXPECT_EQ(row.CountOther(kWindowColor, &first), 0u) << "at " << first.x + left << "," << first.y;
}

TEST_F(Look, EnterPressesTheFocusedButton) {
    TabTo(run.Main(), run.Get(ids::SelectPath));
    PressKey(run.Get(ids::SelectPath), VK_RETURN);
    CancelDialog(WaitDialog(run.Pid(), L"Browse for Folder"));
    EXPECT_EQ(run.AcceptBox(), L"База данных не найдена.Повторите пожалуйста поиск.");

    TabTo(run.Main(), run.Get(ids::RzBitBtn3));
    PressKey(run.Get(ids::RzBitBtn3), VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] {
        const auto lines = JournalMessages(run);
        return !lines.empty() && lines.front() == L" Подождите пожалуйста, идет соединение с БД...";
    }));
}

// The system's text size for the programs started while it lives; the one before comes back.
class ScopedDpi {
public:
    explicit ScopedDpi(DWORD dpi) {
        DWORD size = sizeof(old_);
        had_ = ::RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &old_, &size) ==
               ERROR_SUCCESS;
        Set(dpi);
    }
    ScopedDpi(const ScopedDpi&) = delete;
    ScopedDpi& operator=(const ScopedDpi&) = delete;
    ~ScopedDpi() {
        if (had_) Set(old_);
        else ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
    }

private:
    static constexpr wchar_t kKey[] = L"Control Panel\\Desktop";
    static constexpr wchar_t kValue[] = L"LogPixels";
    static void Set(DWORD dpi) {
        if (::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &dpi, sizeof(dpi)) != ERROR_SUCCESS)
            throw DriverError("cannot set the text size");
    }
    DWORD old_ = 96;
    bool had_ = false;
};

TEST(Fit, AtALargeTextSizeEveryWindowStaysOnTheScreen) {
    std::optional<ClientRoad> road;
    {
        ScopedDpi dpi(120);
        road.emplace();
    }
    BdAdminRun& run = road->run;
    ASSERT_EQ(ClientOf(run.Main()).right, MulDiv(662, 120, 96)) << "the program runs at 120 dpi";
    EXPECT_TRUE(InsideWorkArea(run.Main()));
    EXPECT_TRUE(InsideWorkArea(run.Auth()));
    Screenshot(L"main-window-120dpi");

    road->OpenBase(road->NewBase(false, "DelayMs=500\r\n"));
    Click(run.Get(ids::bBlock));
    HWND alert = FindAlertWindow(run.Pid());
    ASSERT_TRUE(WaitUntil([&] { return Visible(alert); }));
    EXPECT_TRUE(InsideWorkArea(alert));
    road->WaitFinishedRuns(1);
    EXPECT_TRUE(JournalBecomes(run, {L" Начало выполнения блокировки БД...", L" Блокировка БД завершена"}));
}

} // namespace
