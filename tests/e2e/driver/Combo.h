#pragma once
// A combo box of another process: its entries, its selection and its edit field.
#include <windows.h>
#include <string>
#include <vector>

namespace e2e {

// CB_GETLBTEXT is one of the messages whose buffer the system carries between processes.
std::vector<std::wstring> ComboItems(HWND combo);
int ComboSelection(HWND combo);
// The edit field of a drop-down combo box, where typed characters and arrow keys go.
HWND ComboEdit(HWND combo);

} // namespace e2e
