/*
 * Fills the area with a solid colour and, when there is a bitmap, draws it centred on top, scaled
 * for the display and clipped to the area.
 */
#include "Controls.h"
#include "Application.h"
#include "Components.h"
#include "Paint.h"

namespace ui {

PictureBackground::PictureBackground(Container& parent, const Options& o)
    : GraphicControl(parent, o.bounds), picture_(o.picture), color_(o.color) {}

void PictureBackground::Paint(HDC dc, const RECT& area) {
    FillSolid(dc, area, color_);
    if (!picture_.Bitmap()) return;
    auto& app = App();
    int w = app.Scale(picture_.Width()), h = app.Scale(picture_.Height());
    // A picture larger than the area gets an offset outside it and is cropped alike on both sides:
    // area 0..100 and w = 140 give x = -20.
    int x = (area.left + area.right - w) / 2, y = (area.top + area.bottom - h) / 2;

    // RestoreDC takes back the clip, the stretch mode and the brush origin together, so the
    // caller's device context comes back unchanged.
    int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    UniqueDC mem(::CreateCompatibleDC(dc));
    {
        SelectObjectScope keep(mem.get(), picture_.Bitmap());
        if (w == picture_.Width() && h == picture_.Height()) {
            ::BitBlt(dc, x, y, w, h, mem.get(), 0, 0, SRCCOPY);
        } else {
            ::SetStretchBltMode(dc, HALFTONE);
            ::SetBrushOrgEx(dc, 0, 0, nullptr);
            ::StretchBlt(dc, x, y, w, h, mem.get(), 0, 0, picture_.Width(), picture_.Height(), SRCCOPY);
        }
    }
    ::RestoreDC(dc, saved);
}

} // namespace ui
