#pragma once
// A control's answer to WM_CTLCOLOR*: the window text colour on one solid colour.
#include <windows.h>

#include "Handle.h"

namespace ui {

class SolidBackground {
public:
    explicit SolidBackground(COLORREF color) : brush_(::CreateSolidBrush(color)), color_(color) {}
    COLORREF Color() const noexcept { return color_; }
    // wp: the control's device context, as the message brings it.
    LRESULT Answer(WPARAM wp) const {
        HDC dc = reinterpret_cast<HDC>(wp);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(dc, color_);
        return reinterpret_cast<LRESULT>(brush_.get());
    }

private:
    UniqueBrush brush_;
    COLORREF color_;
};

} // namespace ui
