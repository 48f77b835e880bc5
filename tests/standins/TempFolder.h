#pragma once
// A fresh folder under the temporary folder, removed with everything in it at the end.
#include "Paths.h"

class TempFolder : public e2e::TempFolder {
public:
    TempFolder() : e2e::TempFolder(L"bdstandin") {}
};
