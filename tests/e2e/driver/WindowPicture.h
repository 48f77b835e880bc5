#pragma once
// A picture of one window as it is on the screen now (its frame included), as a 24-bit .bmp:
// for pictures of single windows, without the desktop around them.
#include <windows.h>

#include <string>

namespace e2e {

void SaveWindowPicture(HWND window, const std::wstring& bmpPath);

} // namespace e2e
