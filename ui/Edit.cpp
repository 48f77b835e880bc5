#include "Controls.h"

namespace ui {

Edit::Edit(Container& parent, const Options& o) : background_(o.color) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (o.readOnly ? ES_READONLY : 0);
    CreateSystem(L"EDIT", WS_EX_CLIENTEDGE, style, L"", o.bounds, parent.Handle(), o.id);
    if (o.passwordChar) ::SendMessageW(Handle(), EM_SETPASSWORDCHAR, o.passwordChar, 0);
}

std::optional<LRESULT> Edit::Reflect(UINT msg, WPARAM wp, LPARAM) {
    // A read-only edit asks with WM_CTLCOLORSTATIC, an editable one with WM_CTLCOLOREDIT.
    if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC) return std::nullopt;
    return background_.Answer(wp);
}

} // namespace ui
