#pragma once
// The acceptance driver: starts a program under Wine and acts on its windows from outside.
#include "Combo.h"
#include "Dialogs.h"
#include "DriverError.h"
#include "Input.h"
#include "ListView.h"
#include "Menus.h"
#include "Paths.h"
#include "Program.h"
#include "Screenshot.h"
#include "Wait.h"
#include "WindowQuery.h"
#include "BdAdmin.h"
