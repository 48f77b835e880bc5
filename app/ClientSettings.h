#pragma once
// The client settings of the program, as an operation takes them at its click.
#include <string>

#include "ops/ClientRun.h"

// Read once at start from bdadmin81.ini beside the program.
extern std::wstring ClientExe;
extern std::wstring PermissionCode;

// Fills ClientExe and PermissionCode at start; a faulty file goes to the error box and leaves
// the defaults.
void LoadClientSettingsOrReport();

ClientSetup CurrentClient();
