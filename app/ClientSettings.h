#pragma once
// The client settings of the program and the values an operation takes at its click.
#include <string>

#include "ops/ClientRun.h"

// Read once at start from bdadmin81.ini beside the program.
extern std::wstring ClientExe;
extern std::wstring PermissionCode;

// Fills ClientExe and PermissionCode at start; a faulty file goes to the error box and leaves
// the defaults.
void LoadClientSettingsOrReport();

ClientSetup CurrentClient();
// BDFolder, UsrName and UsrPwd as they stand now.
Login CurrentLogin();
