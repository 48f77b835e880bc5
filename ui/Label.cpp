#include "Controls.h"
#include "Application.h"

namespace ui {

Label::Label(Container& parent, int x, int y, int id, const std::wstring& caption, COLORREF background)
    : brush_(::CreateSolidBrush(background)), background_(background) {
    CreateSystem(L"STATIC", 0, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, caption, Bounds{x, y, 0, 0},
                 parent.Handle(), id);
    SetCaption(caption);
}

void Label::SetCaption(const std::wstring& caption) {
    SetText(caption);
    WindowDC dc(Handle());
    SelectObjectScope font(dc.get(), App().Font());
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &size);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc.get(), &tm);
    ::SetWindowPos(Handle(), nullptr, 0, 0, size.cx, tm.tmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<LRESULT> Label::Reflect(UINT msg, WPARAM wp, LPARAM) {
    if (msg != WM_CTLCOLORSTATIC) return std::nullopt;
    HDC dc = reinterpret_cast<HDC>(wp);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, background_);
    return reinterpret_cast<LRESULT>(brush_.get());
}

} // namespace ui
