/*
 * Solid fills, gradients, frames and colour blends for drawing controls. Frames are built from
 * solid fills, and lighter and darker shades are blends toward white and black.
 */
#include "Paint.h"

namespace ui {

COLORREF Mix(COLORREF a, COLORREF b, int percent) {
    // Works in int because y - x may be negative: 200 moved 45 percent toward 0 gives 200 - 90 =
    // 110.
    auto ch = [&](int x, int y) { return static_cast<BYTE>(x + (y - x) * percent / 100); };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

COLORREF Lighter(COLORREF c, int percent) { return Mix(c, RGB(255, 255, 255), percent); }
COLORREF Darker(COLORREF c, int percent) { return Mix(c, RGB(0, 0, 0), percent); }

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    // ExtTextOut with ETO_OPAQUE fills without creating a brush.
    COLORREF old = ::SetBkColor(dc, color);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

void FillGradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool vertical) {
    auto vertex = [](LONG x, LONG y, COLORREF c) {
        // TRIVERTEX channels are 16 bits wide with the colour in the high byte: 255 becomes
        // 0xFF00.
        return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(c) << 8), static_cast<COLOR16>(GetGValue(c) << 8),
                         static_cast<COLOR16>(GetBValue(c) << 8), 0};
    };
    TRIVERTEX v[2] = {vertex(r.left, r.top, from), vertex(r.right, r.bottom, to)};
    GRADIENT_RECT gr{0, 1};
    // gdi32's own export, which msimg32's GradientFill forwards to: one DLL less to map at start.
    ::GdiGradientFill(dc, v, 2, &gr, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void Frame3D(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    // The top and left strips stop one pixel short, so the top-right and bottom-left corners
    // belong to bottomRight.
    FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

} // namespace ui
