/*
 * Cuts the window's frame down to the part on the screen, reads those pixels through CapturePixels
 * and writes them as a bitmap file. Since they come from the screen, other windows lying on top
 * appear in the picture too. An unreadable frame or a window wholly outside the virtual desktop
 * ends in DriverError before anything is written.
 */
#include "WindowPicture.h"

#include <string>

#include "DriverError.h"
#include "Paths.h"
#include "Screenshot.h"

namespace e2e {

void SaveWindowPicture(HWND window, const std::wstring& bmpPath) {
    RECT frame{};
    if (!::GetWindowRect(window, &frame)) throw DriverError("cannot read the window's rectangle");
    // Only what is on the screen: a window partly off it is pictured up to the edge.
    const RECT screen{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
                      ::GetSystemMetrics(SM_XVIRTUALSCREEN) + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      ::GetSystemMetrics(SM_YVIRTUALSCREEN) + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT shown{};
    if (!::IntersectRect(&shown, &frame, &screen)) throw DriverError("the window is off the screen");
    // CapturePixels takes client coordinates; the frame lies around the client area.
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    // Left and top may be negative: with the client area at x 108 and the frame at 100, part.left
    // is -8, and CapturePixels adds the 108 back.
    const RECT part{shown.left - origin.x, shown.top - origin.y, shown.right - origin.x, shown.bottom - origin.y};
    const Pixels p = CapturePixels(window, part);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = p.width;
    info.biHeight = p.height; // bottom-up, as a .bmp file stores its rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const size_t stride = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
    std::string rows(stride * p.height, '\0');
    for (int y = 0; y < p.height; ++y) {
        // Pixels counts rows from the top, the file from the bottom: with three rows, y 0 goes to
        // row 2. Bytes after the last pixel keep their zero as padding.
        char* row = rows.data() + stride * (p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            const COLORREF c = p.At(x, y);
            // A 24-bit bitmap stores blue first and red last.
            row[x * 3] = static_cast<char>(GetBValue(c));
            row[x * 3 + 1] = static_cast<char>(GetGValue(c));
            row[x * 3 + 2] = static_cast<char>(GetRValue(c));
        }
    }
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + rows.size());
    std::string out(reinterpret_cast<const char*>(&file), sizeof(file));
    out.append(reinterpret_cast<const char*>(&info), sizeof(info));
    out += rows;
    WriteFileUtf8(bmpPath, out);
}

} // namespace e2e
