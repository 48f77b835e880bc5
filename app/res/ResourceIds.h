#pragma once
// Resource ids shared by the resource script and the code; plain defines, for windres.
#define IDI_MAIN 1
#define IDR_STRIP 101
