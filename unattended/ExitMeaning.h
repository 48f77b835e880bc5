#pragma once
// What an exit code of /backup means, in the words of the guide's table: for the letter, whose
// reader may not have the table at hand.
#include <string>

#include "ops/BackupExit.h"

std::wstring ExitMeaning(BackupExit exit);
