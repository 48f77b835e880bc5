#include "Controls.h"
#include "Application.h"

namespace ui {
namespace {

BOOL CALLBACK FindDefaultButton(HWND hwnd, LPARAM found) {
    wchar_t cls[16];
    if (::GetClassNameW(hwnd, cls, 16) && ::lstrcmpiW(cls, L"Button") == 0 &&
        (::GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void Form::CreateForm(const std::wstring& caption, int clientW, int clientH, int left, int top, DWORD style,
                      DWORD exStyle, HMENU menu) {
    auto& app = App();
    RECT r{0, 0, app.Scale(clientW), app.Scale(clientH)};
    ::AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
    CreateOwn(exStyle, style, caption, Bounds{app.Scale(left), app.Scale(top), r.right - r.left, r.bottom - r.top},
              nullptr, menu, true);
    EnableDialogKeys();
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case DM_GETDEFID: {
        // IsDialogMessage asks the window for its default button when Enter is pressed.
        HWND button = nullptr;
        ::EnumChildWindows(Handle(), &FindDefaultButton, reinterpret_cast<LPARAM>(&button));
        if (button) return MAKELRESULT(::GetDlgCtrlID(button), DC_HASDEFID);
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
