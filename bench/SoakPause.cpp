// The soak's stand-in for Pause, linked in place of the program's: one pass of the message pump
// instead of a wait, so that 1,200 cycles with three pauses each take minutes, not hours. The
// pause holds no resources of its own; its cost is the pause figure's.
#include "app/Pause.h"
#include "ui/Application.h"

void Pause(DWORD) { ui::App().ProcessMessages(); }
