#include "Controls.h"

namespace ui {

Edit::Edit(Container& parent, const Bounds& b, int id, const Options& options)
    : brush_(::CreateSolidBrush(options.color)), color_(options.color) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (options.readOnly ? ES_READONLY : 0);
    CreateSystem(L"EDIT", WS_EX_CLIENTEDGE, style, L"", b, parent.Handle(), id);
    if (options.passwordChar) ::SendMessageW(Handle(), EM_SETPASSWORDCHAR, options.passwordChar, 0);
}

std::optional<LRESULT> Edit::Reflect(UINT msg, WPARAM wp, LPARAM) {
    // A read-only edit asks with WM_CTLCOLORSTATIC, an editable one with WM_CTLCOLOREDIT.
    if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC) return std::nullopt;
    HDC dc = reinterpret_cast<HDC>(wp);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, color_);
    return reinterpret_cast<LRESULT>(brush_.get());
}

} // namespace ui
