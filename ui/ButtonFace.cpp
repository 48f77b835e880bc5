/*
 * Draws the coloured relief of a button and its engraved caption, keeping no state between calls.
 * DrawButtonFace works from the item state in the DRAWITEMSTRUCT and returns the rectangle left
 * for content, which a caller can hand on to DrawEngravedText.
 */
#include "ButtonFace.h"
#include "Application.h"
#include "Handle.h"
#include "Paint.h"

namespace ui {

RECT DrawButtonFace(const DRAWITEMSTRUCT& di, COLORREF color) {
    HDC dc = di.hDC;
    RECT r = di.rcItem;
    bool pressed = (di.itemState & ODS_SELECTED) != 0;
    FillSolid(dc, r, color);
    COLORREF light = Lighter(color, 75), halfLight = Lighter(color, 40);
    COLORREF dark = Darker(color, 60), halfDark = Darker(color, 30);
    RECT inner = r;
    ::InflateRect(&inner, -1, -1);
    // Swapping the light and dark sides of both nested frames makes the raised edge look sunken.
    if (pressed) {
        Frame3D(dc, r, dark, light);
        Frame3D(dc, inner, halfDark, halfLight);
    } else {
        Frame3D(dc, r, light, dark);
        Frame3D(dc, inner, halfLight, halfDark);
    }
    // A 100 by 30 button at the origin yields (2,2)-(98,28), or (3,3)-(99,29) while pressed.
    RECT content = r;
    ::InflateRect(&content, -2, -2);
    if (pressed) ::OffsetRect(&content, 1, 1);
    // DrawFocusRect XORs its pixels, so it relies on the face having just been refilled above.
    if ((di.itemState & ODS_FOCUS) && !(di.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = r;
        ::InflateRect(&focus, -4, -4);
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetBkColor(dc, color);
        ::DrawFocusRect(dc, &focus);
    }
    return content;
}

void DrawEngravedText(HDC dc, const RECT& r, const std::wstring& text, COLORREF face, COLORREF dark, bool enabled) {
    SelectObjectScope font(dc, App().Font());
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    // DT_VCENTER works only with DT_SINGLELINE; DT_NOPREFIX keeps an ampersand as text.
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    RECT shifted = r;
    ::OffsetRect(&shifted, 1, 1);
    ::SetTextColor(dc, enabled ? Lighter(face, 85) : RGB(255, 255, 255));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    // The dark text goes on last so that it covers the light copy where they overlap.
    RECT place = r;
    ::SetTextColor(dc, enabled ? dark : Darker(face, 38));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
    ::SetBkMode(dc, oldMode);
}

} // namespace ui
