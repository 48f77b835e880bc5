#include "Controls.h"

namespace ui {

PushButton::PushButton(Container& parent, const Bounds& b, int id, const std::wstring& caption, bool isDefault) {
    DWORD kind = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    CreateSystem(L"BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, caption, b, parent.Handle(), id);
    if (isDefault) ::SendMessageW(::GetAncestor(parent.Handle(), GA_ROOT), DM_SETDEFID, static_cast<WPARAM>(id), 0);
}

std::optional<LRESULT> PushButton::Reflect(UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (onClick) onClick();
        return 0;
    }
    return std::nullopt;
}

} // namespace ui
