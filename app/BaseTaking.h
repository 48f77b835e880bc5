#pragma once
// The window's operations on a base, one at a time with every other side (the unattended run's
// included).
#include <optional>
#include <string>

#include "basefiles/BaseGuard.h"

// The base for an operation; raises base::Exception for the error box, naming who holds it, when
// another operation does. Nothing when the guard cannot be made at all (a folder gone): the
// operation then reports that itself.
std::optional<BaseGuard> TakeBase(const std::wstring& folder, const wchar_t* what);

// After the base is opened: a lock the unattended run set and could not lift (cut short, or its
// unlock refused) is lifted, with the journal naming that run, when no run of ours holds the base.
void LiftLockOfAnEarlierRun();
