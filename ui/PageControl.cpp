#include "Controls.h"
#include "Application.h"
#include "Paint.h"

#include <commctrl.h>
#include <uxtheme.h>

namespace ui {

PageControl::PageControl(Container& parent, const Options& o) : rowColor_(o.rowColor) {
    // WS_EX_CONTROLPARENT lets Tab navigation go down into the sheet, a child of the tab control.
    CreateSystem(WC_TABCONTROLW, WS_EX_CONTROLPARENT, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, L"",
                 o.bounds, parent.Handle(), o.id);
    // The sheet covers the pane, yet Wine's visual style stretches the pane's bitmap in halftone
    // mode over the whole control at every paint (about 175 ms at start); a class list that
    // names no theme class gives the classic pane, which costs nothing.
    ::SetWindowTheme(Handle(), L" ", L" ");
    // One tab only, so the control's own font can be the bold one.
    ::SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(App().BoldFont()), FALSE);
    ::SendMessageW(Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(0, App().Scale(o.tabHeight)));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    std::wstring caption = o.tabCaption;
    item.pszText = caption.data();
    ::SendMessageW(Handle(), TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    const Bounds& b = o.bounds;
    sheet_ = std::make_unique<TabSheet>(Handle(), Bounds{2, o.tabHeight + 2, b.w - 6, b.h - o.tabHeight - 4}, o.sheetId,
                                        o.sheetColor);
}

LRESULT PageControl::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) {
        // The tab draws itself in WM_PAINT; what is erased here shows beside it in the tab row.
        RECT client;
        ::GetClientRect(Handle(), &client);
        FillSolid(reinterpret_cast<HDC>(wp), client, rowColor_);
        return 1;
    }
    return Window::HandleMessage(msg, wp, lp);
}

} // namespace ui
