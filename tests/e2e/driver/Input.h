#pragma once
// Acting on another process's windows as a user would: clicks, typing, keys.
// Everything that may open a modal window is posted, never sent: a sent message would
// keep the driver waiting until the modal window closes.
#include <windows.h>
#include <string>

namespace e2e {

// Posts BM_CLICK. Throws unless the button is visible and enabled: Wine fires a posted
// click on a disabled button, which no user could do.
void Click(HWND button);

// Replaces the text of an edit (WM_SETTEXT, sent: it opens nothing).
void SetText(HWND edit, const std::wstring& text);
// Types characters one by one (posted WM_CHAR), as the keyboard would.
void TypeChars(HWND target, const std::wstring& text);
// Posts WM_KEYDOWN and WM_KEYUP of a virtual key.
void PressKey(HWND target, UINT vk);
// Posts WM_SYSKEYDOWN/WM_SYSCHAR/WM_SYSKEYUP of Alt+key; no WM_SYSCHAR for ch 0 (Alt+F4).
void PressAltKey(HWND target, UINT vk, wchar_t ch);

} // namespace e2e
