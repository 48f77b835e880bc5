/*
 * An owner-drawn push button that shows one picture of an image list, centred on its face and
 * greyed when disabled. A new index only marks the button for repainting.
 */
#include "Controls.h"
#include "ButtonFace.h"
#include "Components.h"

namespace ui {

ImageButton::ImageButton(Container& parent, const Options& o)
    : images_(o.images), index_(o.index), color_(o.color), query_(o.indexQuery) {
    CreateSystem(L"BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, L"", o.bounds, parent.Handle(), o.id);
}

void ImageButton::SetImageIndex(int index) {
    index_ = index;
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void ImageButton::Draw(const DRAWITEMSTRUCT& di) {
    RECT c = DrawButtonFace(di, color_);
    int x = (c.left + c.right - images_.Width()) / 2, y = (c.top + c.bottom - images_.Height()) / 2;
    if (di.itemState & ODS_DISABLED) images_.DrawGreyed(di.hDC, index_, x, y);
    else images_.Draw(di.hDC, index_, x, y);
}

LRESULT ImageButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Zero means no query message; without that test WM_NULL, which is 0, would be answered with
    // the index.
    if (query_ && msg == query_) return index_;
    return ClickButton::HandleMessage(msg, wp, lp);
}

} // namespace ui
