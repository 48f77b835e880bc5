#pragma once
// Shows a window modally: the owner is disabled until the window is hidden.
#include <windows.h>

namespace ui {

class Window;

// focus: the control that takes the keyboard focus when the window shows (may be null).
void ShowModal(Window& window, HWND owner, HWND focus);

} // namespace ui
