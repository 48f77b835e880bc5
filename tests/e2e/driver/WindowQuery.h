#pragma once
// Finding and reading windows of another process: top-level windows by process and title,
// controls by ID, texts, enabled and visible states.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

#include "Wait.h"

namespace e2e {

using WindowTest = std::function<bool(HWND)>;

// Every top-level window of the process, hidden ones included, in Z order.
std::vector<HWND> TopWindows(DWORD pid);
HWND FindTopWindow(DWORD pid, const WindowTest& test);
// Waits until a top-level window of the process passes the test; throws on timeout.
HWND WaitTopWindow(DWORD pid, const WindowTest& test, DWORD timeoutMs = kDefaultTimeoutMs,
                   const std::string& what = "window");
// Waits until no top-level window of the process passes the test; false on timeout.
bool WaitNoTopWindow(DWORD pid, const WindowTest& test, DWORD timeoutMs = kDefaultTimeoutMs);

WindowTest TitleIs(std::wstring title);  // the caption, read without a message
// Class, caption and visibility of every top-level window, for failure messages.
std::string DescribeTopWindows(DWORD pid);
WindowTest ClassIs(std::wstring className);
WindowTest IsShown();
WindowTest AllOf(std::vector<WindowTest> tests);

// The first descendant (any depth) with this control ID; nullptr when none.
HWND FindControl(HWND root, int id);
// Like FindControl, but throws when the control is missing.
HWND Control(HWND root, int id);
std::vector<HWND> Descendants(HWND root);

// WM_GETTEXT through SendMessageTimeout: works across processes and never hangs the driver.
std::wstring Text(HWND hwnd);
std::wstring ClassName(HWND hwnd);
bool Enabled(HWND hwnd);
bool Visible(HWND hwnd);
DWORD ProcessOf(HWND hwnd);
// The control that has the keyboard focus in the thread of this window; nullptr when none.
HWND FocusOf(HWND window);

// SendMessageTimeout that throws when the target does not answer.
LRESULT SendChecked(HWND hwnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0, DWORD timeoutMs = kDefaultTimeoutMs);

} // namespace e2e
