/*
 * Fills the area it is asked to paint with a gradient between two colours taken at construction.
 */
#include "Controls.h"
#include "Paint.h"

namespace ui {

GradientBackground::GradientBackground(Container& parent, const Options& o)
    : GraphicControl(parent, o.bounds), from_(o.from), to_(o.to), vertical_(o.vertical) {}

void GradientBackground::Paint(HDC dc, const RECT& area) { FillGradient(dc, area, from_, to_, vertical_); }

} // namespace ui
