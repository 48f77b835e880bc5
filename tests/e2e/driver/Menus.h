#pragma once
// Popup menus (class "#32768") of another process and the menu bar, driven by keys.
#include <windows.h>
#include <string>
#include <vector>

#include "Wait.h"

namespace e2e {

// The visible popup menu window of the process; throws on timeout.
HWND WaitPopupMenu(DWORD pid, DWORD timeoutMs = kDefaultTimeoutMs);
bool WaitNoPopupMenu(DWORD pid, DWORD timeoutMs = kDefaultTimeoutMs);

struct MenuEntry {
    std::wstring text;
    UINT id = 0;
    bool grayed = false;
};
// The items of a shown popup menu (MN_GETHMENU); empty when the menu cannot be read across
// processes.
std::vector<MenuEntry> PopupMenuEntries(HWND menuWindow);

// Keys go to the menu window: the menu's tracking loop takes them from its thread's queue.
void MenuKey(HWND menuWindow, UINT vk);
// Highlights the item at index (from the top, by VK_DOWN presses) and presses Enter.
void ChooseMenuItem(HWND menuWindow, int index);

// Opens the menu bar of a window by keys, the way Alt (or F10) does: WM_SYSCOMMAND SC_KEYMENU.
void OpenMenuBar(HWND window);

} // namespace e2e
