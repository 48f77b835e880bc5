/*
 * Creates a system push button; a default one also sends its id to the root window, since the
 * parent may be nested deeper.
 */
#include "Controls.h"

namespace ui {

PushButton::PushButton(Container& parent, const Options& o) {
    DWORD kind = o.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    CreateSystem(L"BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, o.caption, o.bounds, parent.Handle(), o.id);
    if (o.isDefault) ::SendMessageW(::GetAncestor(parent.Handle(), GA_ROOT), DM_SETDEFID, static_cast<WPARAM>(o.id), 0);
}

} // namespace ui
