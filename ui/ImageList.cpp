#include "Components.h"
#include "base/Error.h"

#include <commctrl.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace ui {

namespace {

// Lighter and flatter than the plain luminance, as a disabled picture looks.
std::uint32_t GreyPixel(std::uint32_t argb) {
    std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    std::uint32_t y = 96 + (r * 30 + g * 59 + b * 11) / 100 * 5 / 8;
    return (argb & 0xFF000000u) ? ((argb & 0xFF000000u) | (y << 16) | (y << 8) | y) : 0;
}

} // namespace

ImageList::ImageList(int width, int height)
    : list_(::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 8, 8)),
      grey_(::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 8, 8)), width_(width), height_(height) {
    if (!list_ || !grey_) base::ThrowLastError(L"Не удалось создать список рисунков");
}

int ImageList::Add(HBITMAP bitmap) {
    BITMAP bm{};
    if (!::GetObjectW(bitmap, sizeof(bm), &bm) || bm.bmBitsPixel != 32)
        throw base::Exception(L"Рисунки списка должны быть 32-битными");
    // Read the pixels back in a known order: GetObject does not tell a top-down DIB section.
    const int w = bm.bmWidth, h = bm.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(bi.bmiHeader), w, -h, 1, 32, BI_RGB};
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
    {
        WindowDC screen(nullptr);
        if (::GetDIBits(screen.get(), bitmap, 0, h, pixels.data(), &bi, DIB_RGB_COLORS) != h)
            throw base::Exception(L"Не удалось прочитать рисунок для списка");
    }
    // A mask made from the alpha keeps the picture transparent also where an image list
    // draws by mask only.
    const int maskStride = ((w + 15) / 16) * 2;  // monochrome rows are WORD-aligned
    std::vector<BYTE> mask(static_cast<size_t>(maskStride) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((pixels[static_cast<size_t>(y) * w + x] >> 24) == 0)
                mask[static_cast<size_t>(y) * maskStride + x / 8] |= BYTE(0x80 >> (x % 8));
    UniqueBitmap maskBitmap(::CreateBitmap(w, h, 1, 1, mask.data()));
    int index = ::ImageList_Add(list_.get(), bitmap, maskBitmap.get());
    if (index < 0) base::ThrowLastError(L"Не удалось добавить рисунок в список");

    // A grey copy of our own: ILS_SATURATE greys as dark as the colours, and only on some systems.
    for (auto& p : pixels) p = GreyPixel(p);
    void* greyBits = nullptr;
    UniqueBitmap grey(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &greyBits, nullptr, 0));
    if (!grey) base::ThrowLastError(L"Не удалось добавить рисунок в список");
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(greyBits));
    if (::ImageList_Add(grey_.get(), grey.get(), maskBitmap.get()) < 0)
        base::ThrowLastError(L"Не удалось добавить рисунок в список");
    return index;
}

void ImageList::Draw(HDC dc, int index, int x, int y) const {
    ::ImageList_Draw(list_.get(), index, dc, x, y, ILD_TRANSPARENT);
}

void ImageList::DrawGreyed(HDC dc, int index, int x, int y) const {
    ::ImageList_Draw(grey_.get(), index, dc, x, y, ILD_TRANSPARENT);
}

} // namespace ui
