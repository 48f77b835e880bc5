/*
 * Turns a button's reflected notifications into drawing and onClick calls, returning nullopt for
 * the rest.
 */
#include "Controls.h"

namespace ui {

std::optional<LRESULT> ClickButton::Reflect(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DRAWITEM) {
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (onClick) onClick();
        return 0;
    }
    return std::nullopt;
}

LRESULT ClickButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // As a plain press, the second click also ends in BN_CLICKED.
    return Window::HandleMessage(msg == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : msg, wp, lp);
}

} // namespace ui
