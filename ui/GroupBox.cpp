/*
 * Draws a captioned group frame as part of its own background: solid colour first, then an etched
 * border, then the caption over the border's top line. Painting uses the caption kept in the
 * object.
 */
#include "Controls.h"
#include "Paint.h"

namespace ui {

GroupBox::GroupBox(Container& parent, const Options& o) : caption_(o.caption) {
    SetColor(o.color);
    CreateChild(parent.Handle(), o.bounds, o.id);
    SetText(o.caption);
}

void GroupBox::PaintBackground(HDC dc, const RECT& client) {
    // The container has selected the program font into dc.
    FillSolid(dc, client, Color());
    SIZE text{};
    ::GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);

    // Etched: a dark line with a light one just inside, like a groove.
    RECT frame{client.left, client.top + tm.tmHeight / 2, client.right, client.bottom};
    COLORREF dark = Darker(Color(), 45), light = Lighter(Color(), 75);
    RECT outer{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
    RECT inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
    // Light goes first so that dark wins where the two cross. In a frame 100 wide, dark spans
    // columns 0 to 98 and light 1 to 99.
    Frame3D(dc, inner, light, light);
    Frame3D(dc, outer, dark, dark);

    if (caption_.empty()) return;
    int pad = tm.tmAveCharWidth / 2 + 1;
    int left = (client.left + client.right - text.cx) / 2;
    // Wipes out the top line behind the caption, with a little room on both sides.
    RECT behind{left - pad, client.top, left + text.cx + pad, client.top + tm.tmHeight};
    FillSolid(dc, behind, Color());
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::TextOutW(dc, left, client.top, caption_.c_str(), static_cast<int>(caption_.size()));
    ::SetBkMode(dc, oldMode);
}

} // namespace ui
