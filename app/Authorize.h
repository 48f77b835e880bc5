#pragma once
#include "clientrun/Login.h"

// Asks for the user name and password and derives the availability of the actions.
void Authorize();
// LaunchMode from the mode combo box: "enterprise" for its first entry, "config" otherwise.
void UpdateLaunchMode();
// BDFolder and the UsrName and UsrPwd the authorization took, as they stand now.
client::Login CurrentLogin();
