/*
 * Wraps an owner-drawn system button: the BUTTON class keeps the click and keyboard behaviour,
 * while Draw paints the face and then the caption in the rectangle the face returns.
 */
#include "Controls.h"
#include "ButtonFace.h"

namespace ui {

TextButton::TextButton(Container& parent, const Options& o)
    : color_(o.color), textColor_(o.textColor), hand_(o.handPointer) {
    CreateSystem(L"BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, o.caption, o.bounds, parent.Handle(),
                 o.id);
}

void TextButton::Draw(const DRAWITEMSTRUCT& di) {
    RECT content = DrawButtonFace(di, color_);
    DrawEngravedText(di.hDC, content, Text(), color_, textColor_, !(di.itemState & ODS_DISABLED));
}

LRESULT TextButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETCURSOR && hand_ && LOWORD(lp) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        // TRUE ends the cursor handling; passed on, the message would let the default procedure
        // set the class cursor again.
        return TRUE;
    }
    return ClickButton::HandleMessage(msg, wp, lp);
}

} // namespace ui
