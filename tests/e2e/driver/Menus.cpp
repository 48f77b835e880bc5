#include "Menus.h"

#include "DriverError.h"
#include "Input.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

WindowTest ShownPopupMenu() { return AllOf({ClassIs(L"#32768"), IsShown()}); }

} // namespace

HWND WaitPopupMenu(DWORD pid, DWORD timeoutMs) {
    return WaitTopWindow(pid, ShownPopupMenu(), timeoutMs, "popup menu");
}

bool WaitNoPopupMenu(DWORD pid, DWORD timeoutMs) { return WaitNoTopWindow(pid, ShownPopupMenu(), timeoutMs); }

std::vector<MenuEntry> PopupMenuEntries(HWND menuWindow) {
    std::vector<MenuEntry> entries;
    auto menu = reinterpret_cast<HMENU>(SendChecked(menuWindow, MN_GETHMENU));
    int count = menu ? ::GetMenuItemCount(menu) : -1;
    for (int i = 0; i < count; ++i) {
        MenuEntry entry;
        wchar_t text[256] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        entry.text = text;
        entry.id = ::GetMenuItemID(menu, i);
        entry.grayed = (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) != 0;
        entries.push_back(entry);
    }
    return entries;
}

void MenuKey(HWND menuWindow, UINT vk) { PressKey(menuWindow, vk); }

void ChooseMenuItem(HWND menuWindow, int index) {
    // A menu opened by the mouse has no item highlighted: the first VK_DOWN takes the top item.
    for (int i = 0; i <= index; ++i) MenuKey(menuWindow, VK_DOWN);
    MenuKey(menuWindow, VK_RETURN);
}

void OpenMenuBar(HWND window) {
    // lParam 0: no letter, so the first item of the bar is highlighted and the bar tracks keys.
    if (!::PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0)) throw DriverError("cannot post SC_KEYMENU");
}

} // namespace e2e
