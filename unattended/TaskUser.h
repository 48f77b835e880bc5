#pragma once
// The Windows users a task may run as, by their security identifiers: a name spelled another way
// (short, with the computer's name, another case) is still the same user.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct WindowsUser {
    std::wstring name;      // DOMAIN\name as the system spells it
    std::vector<BYTE> sid;
};

// The user this process runs as. Raises base::SystemError.
WindowsUser CurrentWindowsUser();
// The user of that name, or nothing when the system knows none.
std::optional<WindowsUser> WindowsUserNamed(const std::wstring& name);
bool SameUser(const WindowsUser& a, const WindowsUser& b);
