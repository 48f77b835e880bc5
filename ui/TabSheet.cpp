/*
 * Sets the page's colour before the window exists, so messages during creation already find it.
 */
#include "Controls.h"

namespace ui {

TabSheet::TabSheet(HWND parent, const Bounds& b, int id, COLORREF color) {
    SetColor(color);
    CreateChild(parent, b, id);
}

} // namespace ui
