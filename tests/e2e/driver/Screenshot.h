#pragma once
// A picture of the whole virtual desktop as a 24-bit .bmp, for scripts to convert.
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

void SaveScreenshot(const std::wstring& bmpPath);

// The pixels of a part of a window's client area as they are on the screen now.
struct Pixels {
    int width = 0, height = 0;
    std::vector<COLORREF> colors; // row by row from the top
    COLORREF At(int x, int y) const { return colors[static_cast<size_t>(y) * width + x]; }
    // How many differ from the colour; the first one in `first` (client coordinates of the part).
    size_t CountOther(COLORREF color, POINT* first = nullptr) const;
};
Pixels CapturePixels(HWND window, const RECT& clientPart);

} // namespace e2e
