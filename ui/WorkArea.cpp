/*
 * Finds one shift per axis, right and bottom edges first, left and top last, so a rectangle that
 * is too large keeps its top left corner in view.
 */
#include "WorkArea.h"

namespace ui {

RECT InsideWorkArea(RECT r) {
    MONITORINFO info{sizeof(info)};
    if (!::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) return r;
    const RECT& work = info.rcWork;
    LONG dx = 0, dy = 0;
    if (r.right > work.right) dx = work.right - r.right;
    // Work area 0..1000 and r 100..1300: dx goes from -300 to -100, giving 0..1200.
    if (r.left + dx < work.left) dx = work.left - r.left;
    if (r.bottom > work.bottom) dy = work.bottom - r.bottom;
    if (r.top + dy < work.top) dy = work.top - r.top;
    ::OffsetRect(&r, dx, dy);
    return r;
}

} // namespace ui
