#pragma once
// The eight small pictures of the main window's image buttons.
#include "ui/Components.h"

// 0 red lamp, 1 grey lamp, 2 green lamp, 3 grey lamp, 4 magnifying glass, 5 grey glass,
// 6 blue refresh arrow, 7 grey arrow; all 16×16.
ui::ImageList MakeImageList();
