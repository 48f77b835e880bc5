#pragma once
// The window of a launch: stays until the user (or a locker's WM_CLOSE) closes it.
#include <string>

namespace client {

inline constexpr wchar_t kWindowClass[] = L"BdStandinClient";

// Shows the window with the given show value and runs its message loop until it is closed.
void RunLaunchWindow(const std::wstring& title, const std::wstring& body, int show);

// Posts WM_CLOSE to the client windows of that process.
void CloseClientWindows(unsigned long pid);

} // namespace client
