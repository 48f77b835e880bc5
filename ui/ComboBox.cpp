#include "Controls.h"

namespace ui {
namespace {

constexpr int kDropDownRows = 8;

} // namespace

ComboBox::ComboBox(Container& parent, const Bounds& b, int id, const std::vector<std::wstring>& items, int selected,
                   COLORREF color)
    : brush_(::CreateSolidBrush(color)), color_(color) {
    // A combo box's window height is that of its field plus the dropped-down list.
    Bounds withList = b;
    withList.h = b.h + kDropDownRows * 16;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    CreateSystem(L"COMBOBOX", 0, style, L"", withList, parent.Handle(), id);
    for (const auto& item : items)
        ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // CB_SETCURSEL sends no CBN_SELCHANGE: the first selection is no change.
    ::SendMessageW(Handle(), CB_SETCURSEL, selected, 0);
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
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wp);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(dc, color_);
        return reinterpret_cast<LRESULT>(brush_.get());
    }
    default: return std::nullopt;
    }
}

} // namespace ui
