/*
 * Checks a notification area icon that belongs to a window which is never shown. Two tests put it
 * into the real notification area and confirm that by a separate shell call with the same window
 * and id. The third hands mouse messages straight to HandleCallback and counts which handler ran.
 */
#include <gtest/gtest.h>

#include "ui/Components.h"

namespace {

constexpr UINT kCallback = WM_APP + 1;

class TrayIconTest : public ::testing::Test {
protected:
    TrayIconTest()
        : owner(::CreateWindowExW(0, L"STATIC", L"tray owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr)),
          icon({.owner = owner.get(),
                .callbackMessage = kCallback,
                .id = 1,
                .icon = ::LoadIconW(nullptr, IDI_APPLICATION),
                .tip = L"1"}) {
        icon.onDoubleClick = [this] { ++doubleClicks; };
        icon.onRightButton = [this] { ++rightPresses; };
    }
    // Declared before icon, which takes this handle in its options; the icon is then destroyed
    // while its window still exists.
    ui::UniqueHwnd owner;
    ui::TrayIcon icon;
    int doubleClicks = 0, rightPresses = 0;
};

} // namespace

TEST_F(TrayIconTest, AddsToTheNotificationArea) {
    ASSERT_TRUE(icon.Add());
    // Present now, so re-adding after a taskbar restart only modifies it.
    EXPECT_TRUE(icon.AddIfMissing());
    // No flags are set, so the modify call changes nothing and succeeds only if the shell knows an
    // icon with this window and id.
    NOTIFYICONDATAW probe{};
    probe.cbSize = sizeof(probe);
    probe.hWnd = owner.get();
    probe.uID = 1;
    EXPECT_TRUE(::Shell_NotifyIconW(NIM_MODIFY, &probe));
    EXPECT_NE(ui::TrayIcon::TaskbarCreatedMessage(), 0u);
    EXPECT_EQ(ui::TrayIcon::TaskbarCreatedMessage(), ::RegisterWindowMessageW(L"TaskbarCreated"));
}

TEST_F(TrayIconTest, AddIfMissingAddsAnAbsentIcon) {
    EXPECT_TRUE(icon.AddIfMissing());
    NOTIFYICONDATAW probe{};
    probe.cbSize = sizeof(probe);
    probe.hWnd = owner.get();
    probe.uID = 1;
    EXPECT_TRUE(::Shell_NotifyIconW(NIM_MODIFY, &probe));
}

TEST_F(TrayIconTest, RoutesMouseMessages) {
    // A double click of each of the three buttons counts alike; among the single events only the
    // right button going down has a handler.
    struct Case { UINT mouse; int doubles, rights; } cases[] = {
        {WM_LBUTTONDBLCLK, 1, 0}, {WM_RBUTTONDBLCLK, 1, 0}, {WM_MBUTTONDBLCLK, 1, 0},
        {WM_RBUTTONDOWN, 0, 1},   {WM_LBUTTONDOWN, 0, 0},   {WM_LBUTTONUP, 0, 0},
        {WM_MBUTTONDOWN, 0, 0},   {WM_RBUTTONUP, 0, 0},     {WM_MOUSEMOVE, 0, 0},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the counts belong to one message.
        doubleClicks = rightPresses = 0;
        icon.HandleCallback(1, c.mouse);
        EXPECT_EQ(doubleClicks, c.doubles) << std::hex << c.mouse;
        EXPECT_EQ(rightPresses, c.rights) << std::hex << c.mouse;
    }
}
