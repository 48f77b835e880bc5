#include "Controls.h"
#include "Application.h"
#include "WorkArea.h"

namespace ui {
namespace {

bool IsPushButton(HWND hwnd) {
    wchar_t cls[16];
    if (!::GetClassNameW(hwnd, cls, 16) || ::lstrcmpiW(cls, L"Button") != 0) return false;
    LONG kind = ::GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
}

} // namespace

void Form::CreateForm(const Options& o) {
    auto& app = App();
    RECT r{0, 0, app.Scale(o.clientWidth), app.Scale(o.clientHeight)};
    ::AdjustWindowRectEx(&r, o.style, o.menu != nullptr, o.exStyle);
    ::OffsetRect(&r, app.Scale(o.left) - r.left, app.Scale(o.top) - r.top);
    // The designed place, scaled, may put the close box off a small screen at a large text size.
    r = InsideWorkArea(r);
    CreateOwn(o.exStyle, o.style, o.caption, Bounds{r.left, r.top, r.right - r.left, r.bottom - r.top}, nullptr,
              o.menu, true);
    EnableDialogKeys();
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case DM_SETDEFID:
        defaultId_ = static_cast<int>(wp);
        return TRUE;
    case DM_GETDEFID: {
        // IsDialogMessage asks for the button Enter presses: the focused push button, as in a
        // dialog box, else the fixed default one. Its style cannot tell: the dialog manager takes
        // the default style away whenever the focus passes over another button.
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(Handle(), focus) && IsPushButton(focus))
            return MAKELRESULT(::GetDlgCtrlID(focus), DC_HASDEFID);
        if (defaultId_) return MAKELRESULT(defaultId_, DC_HASDEFID);
        return 0;
    }
    case WM_ACTIVATE:
        // Like a dialog box: the control that had the focus gets it back, the first one at first.
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(Handle(), focus)) lastFocus_ = focus;
        } else if (!HIWORD(wp)) {
            HWND target = lastFocus_ && ::IsWindow(lastFocus_) && ::IsChild(Handle(), lastFocus_)
                              ? lastFocus_
                              : ::GetNextDlgTabItem(Handle(), nullptr, FALSE);
            if (target) {
                ::SetFocus(target);
                return 0;
            }
        }
        break;
    default: break;
    }
    return Container::HandleMessage(msg, wp, lp);
}

} // namespace ui
