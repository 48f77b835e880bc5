#include "Controls.h"
#include "ButtonFace.h"

namespace ui {

TextButton::TextButton(Container& parent, const Bounds& b, int id, const std::wstring& caption, COLORREF color)
    : color_(color) {
    CreateSystem(L"BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, caption, b, parent.Handle(), id);
}

std::optional<LRESULT> TextButton::Reflect(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DRAWITEM) {
        const auto& di = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        RECT content = DrawButtonFace(di, color_);
        DrawEngravedText(di.hDC, content, Text(), color_, !(di.itemState & ODS_DISABLED));
        return TRUE;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (onClick) onClick();
        return 0;
    }
    return std::nullopt;
}

LRESULT TextButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETCURSOR && hand_ && LOWORD(lp) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return Window::HandleMessage(AsSingleClick(msg), wp, lp);
}

} // namespace ui
