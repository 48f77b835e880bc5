#include "Controls.h"
#include "Paint.h"

namespace ui {

Separator::Separator(Container& parent, const Options& o)
    : GraphicControl(parent, o.bounds), color_(o.color), vertical_(o.vertical) {}

void Separator::Paint(HDC dc, const RECT& area) {
    // Across the bar: a light edge, the colour in the middle, a darker edge, like a rounded rail.
    COLORREF light = Lighter(color_, 60), dark = Darker(color_, 14);
    RECT first = area, second = area;
    if (vertical_) first.right = second.left = (area.left + area.right) / 2;
    else first.bottom = second.top = (area.top + area.bottom) / 2;
    // A vertical bar changes across its width, i.e. from left to right.
    FillGradient(dc, first, light, color_, !vertical_);
    FillGradient(dc, second, color_, dark, !vertical_);
}

} // namespace ui
