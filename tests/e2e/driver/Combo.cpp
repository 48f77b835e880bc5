/*
 * Reads a combo box through window messages, one query per value, and finds its edit field among
 * its child windows.
 */
#include "Combo.h"

#include "DriverError.h"
#include "WindowQuery.h"

namespace e2e {

std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    auto count = static_cast<int>(SendChecked(combo, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        auto length = SendChecked(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
        if (length < 0) throw DriverError("CB_GETLBTEXTLEN failed");
        // CB_GETLBTEXTLEN leaves out the terminating null: a 3-character entry gets room for 4 and
        // is then cut to the 3 copied.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        auto copied = SendChecked(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        // A failed copy (CB_ERR, -1) becomes an empty entry, so later positions still match the
        // combo box.
        text.resize(copied < 0 ? 0 : static_cast<size_t>(copied));
        items.push_back(text);
    }
    return items;
}

// CB_ERR (-1) when nothing is selected.
int ComboSelection(HWND combo) { return static_cast<int>(SendChecked(combo, CB_GETCURSEL)); }

HWND ComboEdit(HWND combo) {
    HWND edit = ::FindWindowExW(combo, nullptr, L"Edit", nullptr);
    if (!edit) throw DriverError("combo box without an edit field");
    return edit;
}

} // namespace e2e
