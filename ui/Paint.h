#pragma once
// Small GDI drawing helpers shared by the controls.
#include <windows.h>

namespace ui {

// `a` moved toward `b` by percent (0: a, 100: b).
COLORREF Mix(COLORREF a, COLORREF b, int percent);
COLORREF Lighter(COLORREF c, int percent);
COLORREF Darker(COLORREF c, int percent);

void FillSolid(HDC dc, const RECT& r, COLORREF color);
// Vertical: from the top to the bottom; otherwise from the left to the right.
void FillGradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool vertical);
// One-pixel frame: `topLeft` on the top and left sides, `bottomRight` on the others.
void Frame3D(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);

} // namespace ui
