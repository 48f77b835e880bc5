#include "Controls.h"

namespace ui {
namespace {

constexpr int kDropDownRows = 8;

} // namespace

ComboBox::ComboBox(Container& parent, const Options& o) : background_(o.color) {
    // A combo box's window height is that of its field plus the dropped-down list.
    Bounds withList = o.bounds;
    withList.h = o.bounds.h + kDropDownRows * 16;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    CreateSystem(L"COMBOBOX", 0, style, L"", withList, parent.Handle(), o.id);
    for (const auto& item : o.items)
        ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // CB_SETCURSEL sends no CBN_SELCHANGE: the first selection is no change.
    ::SendMessageW(Handle(), CB_SETCURSEL, o.selected, 0);
}

int ComboBox::ItemIndex() const { return static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

std::optional<LRESULT> ComboBox::Reflect(UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wp) == CBN_SELCHANGE || HIWORD(wp) == CBN_EDITCHANGE) {
            if (onChange) onChange();
            return 0;
        }
        return std::nullopt;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: return background_.Answer(wp);
    default: return std::nullopt;
    }
}

} // namespace ui
