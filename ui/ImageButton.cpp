#include "Controls.h"
#include "ButtonFace.h"
#include "Components.h"

namespace ui {

ImageButton::ImageButton(Container& parent, const Bounds& b, int id, const ImageList& images, int index,
                         COLORREF color, UINT indexQueryMessage)
    : images_(images), index_(index), color_(color), query_(indexQueryMessage) {
    CreateSystem(L"BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, L"", b, parent.Handle(), id);
}

void ImageButton::SetImageIndex(int index) {
    index_ = index;
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

std::optional<LRESULT> ImageButton::Reflect(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DRAWITEM) {
        const auto& di = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        RECT c = DrawButtonFace(di, color_);
        int x = (c.left + c.right - images_.Width()) / 2, y = (c.top + c.bottom - images_.Height()) / 2;
        if (di.itemState & ODS_DISABLED) images_.DrawGreyed(di.hDC, index_, x, y);
        else images_.Draw(di.hDC, index_, x, y);
        return TRUE;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (onClick) onClick();
        return 0;
    }
    return std::nullopt;
}

LRESULT ImageButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (query_ && msg == query_) return index_;
    return Window::HandleMessage(AsSingleClick(msg), wp, lp);
}

} // namespace ui
