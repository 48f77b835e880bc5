/*
 * Shows a modal box with the application's title and no icon.
 */
#include "Components.h"
#include "Application.h"

namespace ui {

void ShowPlainMessage(HWND owner, const std::wstring& text) {
    ::MessageBoxW(owner, text.c_str(), App().Title().c_str(), MB_OK);
}

} // namespace ui
