/*
 * Drives a real alert window through Win32 messages and checks its placement, translucency,
 * closing and dragging. A test builds its own window, gives it a text with ShowText and reads the
 * outcome back by the window handle. Sent messages are handled before SendMessageW returns, so the
 * checks can follow at once; Pump is for what waits in the queue. The corner test scales its
 * expected distances, since they are given in 96-DPI units.
 */
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Components.h"

namespace {

const ui::AlertWindow::Options kLook{.bodyTop = ui::Rgb(0xFAA11F),
                                     .bodyBottom = ui::Rgb(0xFFDB01),
                                     .frame = ui::Rgb(0x002D96),
                                     .stripTop = ui::Rgb(0x5987D6),
                                     .stripBottom = ui::Rgb(0x002D96)};

RECT WorkArea() {
    RECT r{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

RECT Place(HWND h) {
    RECT r{};
    ::GetWindowRect(h, &r);
    return r;
}

std::wstring WindowText(HWND h) {
    wchar_t buf[256] = L"";
    ::SendMessageW(h, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buf));
    return buf;
}

// Without LWA_ALPHA the window has no constant opacity, and 0 is returned; a failed call leaves
// flags at 0 and gives the same. The tests expect 180 and 255, which neither case can produce.
BYTE Alpha(HWND h) {
    BYTE alpha = 0;
    DWORD flags = 0;
    ::GetLayeredWindowAttributes(h, nullptr, &alpha, &flags);
    return (flags & LWA_ALPHA) ? alpha : 0;
}

// Press and release on the close cross near the top right, below the strip.
void ClickClose(HWND h) {
    RECT c;
    ::GetClientRect(h, &c);
    auto& app = ui::App();
    // The cross is addressed from the right edge: with a client area 300 wide at 96 DPI the point
    // is (292, 13).
    LPARAM at = MAKELPARAM(c.right - app.Scale(8), app.Scale(13));
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(h, WM_LBUTTONUP, 0, at);
}

void Pump() {
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
}

} // namespace

TEST(AlertWindow, ShowsInTheWorkAreaCornerOnTopWithoutFocus) {
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                   nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(other);
    Pump();
    // Windows may refuse SetForegroundWindow, so the window really in front is noted for the
    // comparison instead of taking it to be the other one.
    HWND before = ::GetForegroundWindow();

    ui::AlertWindow alert(kLook);
    HWND h = alert.Handle();
    EXPECT_FALSE(::IsWindowVisible(h)); // hidden until the first text
    alert.ShowText(L"Блокировка базы данных.");
    Pump();

    auto& app = ui::App();
    RECT w = WorkArea(), r = Place(h);
    // On a work area ending at 1920 by 1040 and at 96 DPI the window spans 1618 to 1918 across and
    // 990 to 1040 down.
    EXPECT_EQ(r.right, w.right - app.Scale(2));
    EXPECT_EQ(r.bottom, w.bottom);
    EXPECT_EQ(r.right - r.left, app.Scale(300));
    EXPECT_EQ(r.bottom - r.top, app.Scale(50));
    // A plain number checks Scale itself, which the comparisons above rely on for their expected
    // values.
    if (app.Dpi() == 96) {
        EXPECT_EQ(r.right - r.left, 300);
    }
    EXPECT_TRUE(::IsWindowVisible(h));
    EXPECT_TRUE(::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(::GetForegroundWindow(), before);
    EXPECT_NE(::GetActiveWindow(), h);
    EXPECT_EQ(Alpha(h), 180);
    EXPECT_EQ(WindowText(h), L"Блокировка базы данных.");
    ::DestroyWindow(other);
}

TEST(AlertWindow, NewTextWhileShownKeepsThePlace) {
    ui::AlertWindow alert(kLook);
    HWND h = alert.Handle();
    alert.ShowText(L"Первый");
    ::SetWindowPos(h, nullptr, 200, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    alert.ShowText(L"Второй");
    EXPECT_EQ(Place(h).left, 200);
    EXPECT_EQ(Place(h).top, 300);
    EXPECT_EQ(WindowText(h), L"Второй");
    EXPECT_EQ(alert.Message(), L"Второй");
}

TEST(AlertWindow, CloseHidesAndKeepsTheText) {
    ui::AlertWindow alert(kLook);
    HWND h = alert.Handle();
    alert.ShowText(L"Готово");
    ClickClose(h);
    EXPECT_FALSE(::IsWindowVisible(h));
    EXPECT_EQ(alert.Message(), L"Готово");

    // Never moved: it comes back in the corner, even if something else moved it meanwhile.
    ::SetWindowPos(h, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The move above came without WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, so it does not count as a
    // drag by the user and the corner is used again.
    alert.ShowText(L"Снова");
    EXPECT_TRUE(::IsWindowVisible(h));
    EXPECT_EQ(Place(h).bottom, WorkArea().bottom);

    // A press that does not end on the cross does not close it.
    RECT c;
    ::GetClientRect(h, &c);
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right - ui::App().Scale(8), ui::App().Scale(13)));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 30));
    EXPECT_TRUE(::IsWindowVisible(h));
}

TEST(AlertWindow, ComesBackWhereTheUserDraggedIt) {
    ui::AlertWindow alert(kLook);
    HWND h = alert.Handle();
    alert.ShowText(L"a");
    // The top strip is the drag handle, the body is not.
    RECT r = Place(h);
    // WM_NCHITTEST carries screen coordinates, unlike the client coordinates of the button
    // messages, so the window's own position is added.
    EXPECT_EQ(::SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(r.left + 100, r.top + 2)), HTCAPTION);
    EXPECT_EQ(::SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(r.left + 100, r.top + 25)), HTCLIENT);

    // What the system's move loop does for a drag by the strip.
    ::SendMessageW(h, WM_ENTERSIZEMOVE, 0, 0);
    ::SetWindowPos(h, nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(h, WM_EXITSIZEMOVE, 0, 0);
    ClickClose(h);
    ASSERT_FALSE(::IsWindowVisible(h));
    alert.ShowText(L"b");
    EXPECT_EQ(Place(h).left, 150);
    EXPECT_EQ(Place(h).top, 120);
}

TEST(AlertWindow, OpaqueWhileTheMouseIsOverIt) {
    ui::AlertWindow alert(kLook);
    HWND h = alert.Handle();
    alert.ShowText(L"a");
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
    EXPECT_EQ(Alpha(h), 255);
    ::SetCursorPos(0, 0);
    ::SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Alpha(h), 180);
    // MA_NOACTIVATE lets a click reach the window without activating it, so the focus stays where
    // the user works.
    EXPECT_EQ(::SendMessageW(h, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
}
