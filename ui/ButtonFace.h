#pragma once
// The look shared by the owner-drawn buttons: one colour, a raised edge that sinks while pressed.
#include <windows.h>
#include <string>

namespace ui {

// Paints the face and the focus rectangle; returns the content area (shifted while pressed).
RECT DrawButtonFace(const DRAWITEMSTRUCT& di, COLORREF color);
// A caption drawn engraved: a light copy one pixel down-right under the text in its dark colour.
void DrawEngravedText(HDC dc, const RECT& r, const std::wstring& text, COLORREF face, COLORREF dark, bool enabled);

} // namespace ui
