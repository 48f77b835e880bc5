#pragma once
#include <windows.h>

namespace ui {

// The rectangle moved, not resized, into the work area of the monitor it falls on (nearest).
RECT InsideWorkArea(RECT r);

} // namespace ui
