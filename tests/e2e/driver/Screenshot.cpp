#include "Screenshot.h"

#include <windows.h>
#include <vector>

#include "Error.h"
#include "Paths.h"
#include "ui/Handle.h"

namespace e2e {

void SaveScreenshot(const std::wstring& bmpPath) {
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
        ui::SelectObjectScope select(memory.get(), bitmap.get());
        if (!::BitBlt(memory.get(), 0, 0, w, h, screen.get(), x, y, SRCCOPY)) {
            throw DriverError("cannot copy the screen");
        }
    }
    ::GdiFlush();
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

} // namespace e2e
