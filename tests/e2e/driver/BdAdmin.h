#pragma once
// What the driver knows of bdadmin81 itself: where its build lies, its window titles, and the
// two private messages it answers (the image buttons' picture, the tray icon's callback).
#include <windows.h>
#include <string>

#include "look/ControlIds.h"

namespace e2e {

inline constexpr wchar_t kMainTitle[] = L"Управление БД 1С8.1";
inline constexpr wchar_t kAuthTitle[] = L"Авторизация";

// Windows path of the built bdadmin81.exe (from the build's compile definition).
std::wstring BdAdminExe();

// The picture an image button shows (ids::GetImageIndex).
int ImageIndex(HWND imageButton);

// A mouse message on the tray icon, as the shell reports it to the icon's window.
void TrayMouse(HWND mainWindow, UINT mouseMessage);

} // namespace e2e
