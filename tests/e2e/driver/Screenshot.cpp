/*
 * Copies screen pixels into a DIB section, whose memory can then be read directly. SaveScreenshot
 * takes the whole virtual desktop and writes headers and rows out as a file; CapturePixels takes a
 * rectangle given in a window's client coordinates and returns its colours for At and CountOther.
 * Both read from the screen, so whatever covers a window is captured with it.
 */
#include "Screenshot.h"

#include <windows.h>
#include <vector>

#include "DriverError.h"
#include "Paths.h"
#include "ui/Handle.h"

namespace e2e {

void SaveScreenshot(const std::wstring& bmpPath) {
    // These can be negative, when a monitor stands left of or above the primary one; BitBlt takes
    // them as the source corner.
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int w = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), h = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    ui::WindowDC screen(nullptr);
    ui::UniqueDC memory(::CreateCompatibleDC(screen.get()));
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = w;
    info.biHeight = h; // bottom-up, as a .bmp file stores its rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    void* bits = nullptr;
    ui::UniqueBitmap bitmap(::CreateDIBSection(screen.get(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                               &bits, nullptr, 0));
    if (!memory || !bitmap || !bits) throw DriverError("cannot create the screenshot bitmap");
    {
        // The braces end the selection before the bits are read; GdiFlush then completes any
        // batched drawing, without which the memory could still lack the copied pixels.
        ui::SelectObjectScope select(memory.get(), bitmap.get());
        if (!::BitBlt(memory.get(), 0, 0, w, h, screen.get(), x, y, SRCCOPY)) {
            throw DriverError("cannot copy the screen");
        }
    }
    ::GdiFlush();
    // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of colour and a
    // stride of 16.
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    const DWORD imageSize = stride * static_cast<DWORD>(h);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + imageSize;
    std::string out(reinterpret_cast<const char*>(&file), sizeof(file));
    out.append(reinterpret_cast<const char*>(&info), sizeof(info));
    out.append(static_cast<const char*>(bits), imageSize);
    WriteFileUtf8(bmpPath, out);
}

// The scan goes row by row, so `first` gets the leftmost differing pixel of the topmost row that
// has one; it stays untouched when nothing differs.
size_t Pixels::CountOther(COLORREF color, POINT* first) const {
    size_t n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (At(x, y) != color && n++ == 0 && first) *first = {x, y};
    return n;
}

Pixels CapturePixels(HWND window, const RECT& part) {
    POINT origin{part.left, part.top};
    ::ClientToScreen(window, &origin);
    Pixels p;
    p.width = part.right - part.left;
    p.height = part.bottom - part.top;
    // An empty part is no error: it has no colours, and CountOther returns 0 for it.
    if (p.width <= 0 || p.height <= 0) return p;
    ui::WindowDC screen(nullptr);
    ui::UniqueDC memory(::CreateCompatibleDC(screen.get()));
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32-bit pixels need no row padding, so the
    // bits can be read below as one run.
    info.bmiHeader = {sizeof(info.bmiHeader), p.width, -p.height, 1, 32, BI_RGB};
    void* bits = nullptr;
    ui::UniqueBitmap bitmap(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap || !bits) throw DriverError("cannot create the capture bitmap");
    {
        ui::SelectObjectScope select(memory.get(), bitmap.get());
        if (!::BitBlt(memory.get(), 0, 0, p.width, p.height, screen.get(), origin.x, origin.y, SRCCOPY))
            throw DriverError("cannot copy the screen");
    }
    ::GdiFlush();
    const auto* px = static_cast<const DWORD*>(bits);
    p.colors.reserve(static_cast<size_t>(p.width) * p.height);
    // A DIB pixel is 0x00RRGGBB and a COLORREF 0x00BBGGRR, so red and blue change places:
    // 0x00FF8000 becomes 0x000080FF.
    for (int i = 0; i < p.width * p.height; ++i)
        p.colors.push_back(RGB((px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF));
    return p;
}

} // namespace e2e
