#include "Controls.h"
#include "Paint.h"

namespace ui {

GradientBackground::GradientBackground(Container& parent, const Bounds& b, COLORREF from, COLORREF to, bool vertical)
    : GraphicControl(parent, b), from_(from), to_(to), vertical_(vertical) {}

void GradientBackground::Paint(HDC dc, const RECT& area) { FillGradient(dc, area, from_, to_, vertical_); }

} // namespace ui
