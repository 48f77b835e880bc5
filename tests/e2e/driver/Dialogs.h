#pragma once
// The system dialogs the program opens: message boxes and the folder dialog.
#include <windows.h>
#include <string>

#include "Wait.h"

namespace e2e {

constexpr int kFileNameEditId = 1152;  // the item dialog's file-name edit

// A shown dialog (class "#32770") of the process with this caption; throws on timeout.
HWND WaitDialog(DWORD pid, const std::wstring& caption, DWORD timeoutMs = kDefaultTimeoutMs);

// The message text of a message box (its static text, ID 0xFFFF).
std::wstring MessageBoxText(HWND box);

// Types a path into the folder dialog's file-name edit and presses its OK button; returns once
// the dialog has closed, throws when it stays open.
void ChooseFolder(HWND dialog, const std::wstring& path);
void CancelDialog(HWND dialog);
// Presses the dialog button with this ID (IDOK, IDCANCEL...).
void PressDialogButton(HWND dialog, int id);

} // namespace e2e
