/*
 * Checks menus by two routes: Dispatch called directly with an id, and a tracked popup worked by
 * keystrokes posted from a second thread. Menus are built from nested item lists whose handlers
 * append their id to one shared list, so each test reads back which handlers ran and in what
 * order. Win32 queries on the menu handle look at the same menu from the system's side.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/Components.h"

namespace {

struct Clicks {
    std::vector<int> ids;
    // The handler keeps a pointer to this object, so a Clicks must stay in place and outlive the
    // menu that holds its handlers.
    std::function<void()> On(int id) { return [this, id] { ids.push_back(id); }; }
};

} // namespace

TEST(Menu, DispatchRunsTheChosenEnabledItem) {
    Clicks clicks;
    ui::Menu tray = ui::Menu::Popup({
        {201, L"Настройки", false, clicks.On(201), {}},
        {202, L"Развернуть", true, clicks.On(202), {}},
        {203, L"Выход", true, clicks.On(203), {}},
    });
    EXPECT_TRUE(tray.Dispatch(203));
    EXPECT_FALSE(tray.Dispatch(201)); // greyed
    EXPECT_FALSE(tray.Dispatch(999)); // not in the menu
    EXPECT_EQ(clicks.ids, std::vector<int>{203});
    EXPECT_EQ(::GetMenuItemCount(tray.Handle()), 3);
    EXPECT_TRUE(::GetMenuState(tray.Handle(), 201, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(tray.Handle(), 202, MF_BYCOMMAND) & MF_GRAYED);
}

TEST(Menu, BarReachesItemsOfItsSubmenus) {
    Clicks clicks;
    ui::Menu bar = ui::Menu::Bar({
        {0, L"Меню", true, nullptr, {{200, L"Выход", true, clicks.On(200), {}}}},
        {0, L"Серое", false, nullptr, {{210, L"Внутри серого", true, clicks.On(210), {}}}},
    });
    EXPECT_TRUE(bar.Dispatch(200));
    EXPECT_FALSE(bar.Dispatch(210)); // a greyed submenu cannot be opened
    EXPECT_FALSE(bar.Dispatch(0));   // a submenu itself is no command
    EXPECT_EQ(clicks.ids, std::vector<int>{200});
    HMENU sub = ::GetSubMenu(bar.Handle(), 0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(::GetMenuItemID(sub, 0), 200u);
}

namespace {

// Picks the last item of the open popup menu with the keyboard, from another thread.
DWORD WINAPI PickLastItem(void* owner) {
    // Up to 200 tries 20 ms apart, about 4 seconds, which stays under the 5 seconds the test waits
    // for this thread.
    for (int i = 0; i < 200; ++i) {
        ::Sleep(20);
        HWND menu = ::FindWindowW(L"#32768", nullptr);
        // Keys wait for a visible menu. With nothing selected yet, Up goes to the last item and
        // Return then chooses it.
        if (!menu || !::IsWindowVisible(menu)) continue;
        ::PostMessageW(static_cast<HWND>(owner), WM_KEYDOWN, VK_UP, 0);
        ::PostMessageW(static_cast<HWND>(owner), WM_KEYDOWN, VK_RETURN, 0);
        return 0;
    }
    return 0;
}

} // namespace

TEST(Menu, TrackRunsTheChosenItemAndWakesTheOwner) {
    ui::UniqueHwnd owner(::CreateWindowExW(0, L"STATIC", L"menu owner", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                                           nullptr, nullptr, nullptr, nullptr));
    ::SetForegroundWindow(owner.get());
    Clicks clicks;
    ui::Menu tray = ui::Menu::Popup({
        {201, L"Настройки", false, clicks.On(201), {}},
        {202, L"Развернуть", true, clicks.On(202), {}},
        {203, L"Выход", true, clicks.On(203), {}},
    });
    // Tracking a popup holds the calling thread until the menu closes, so the thread that presses
    // the keys has to be started first.
    base::UniqueHandle user(::CreateThread(nullptr, 0, &PickLastItem, owner.get(), 0, nullptr));
    tray.Track(owner.get(), POINT{100, 100});
    ::WaitForSingleObject(user.get(), 5000);
    EXPECT_EQ(clicks.ids, std::vector<int>{203});
    MSG m;
    EXPECT_TRUE(::PeekMessageW(&m, owner.get(), WM_NULL, WM_NULL, PM_REMOVE));
}
