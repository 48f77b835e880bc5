#pragma once
// Identifiers of the program's controls and commands. The acceptance driver reads them too.
#include <windows.h>

namespace ids {

// Main window, tab page.
constexpr int PageControl = 100;
constexpr int TabSheet = 101;
constexpr int SelectPath = 110;
constexpr int PathToBD = 111;
constexpr int bBlock = 112;
constexpr int bArh = 113;
constexpr int bDeBlock = 114;
constexpr int PathToArh = 115;
constexpr int bArhTo = 116;
constexpr int bLaunch = 117;
constexpr int RzComboBox1 = 118;
constexpr int RzBitBtn1 = 119;
constexpr int RzBitBtn2 = 120;
constexpr int RzMemo1 = 121;
constexpr int RzGroupBox1 = 122;
constexpr int RzBitBtn3 = 123;
// Inside the group box.
constexpr int StringGrid1 = 130;
constexpr int RzBitBtn4 = 131;
constexpr int RzLabel1 = 132;
constexpr int RzLabel2 = 133;
constexpr int RzLabel3 = 134;
constexpr int RzLabel4 = 135;

// Menu commands.
constexpr int N5 = 200;  // main menu "Выход"
constexpr int N2 = 201;  // tray menu "Настройки"
constexpr int N3 = 202;  // tray menu "Развернуть"
constexpr int N1 = 203;  // tray menu "Выход"

// Authorization window.
constexpr int UserName = 300;
constexpr int Pswrd = 301;
constexpr int bConfimUsPwd = 302;
constexpr int Label1 = 303;
constexpr int Label2 = 304;

// The password window of /set-password.
constexpr int PasswordLabel = 400;
constexpr int PasswordValue = 401;
constexpr int PasswordAgainLabel = 402;
constexpr int PasswordAgain = 403;
constexpr int PasswordSave = 404;
constexpr int PasswordCancel = 405;

// The tray icon reports its mouse messages to the main window with this message;
// lParam carries the mouse message (WM_LBUTTONDBLCLK, WM_RBUTTONUP...).
constexpr UINT TrayCallback = WM_APP + 1;
constexpr UINT TrayIconId = 1;

// The image buttons report the picture they show through this message (lParam unused).
constexpr UINT GetImageIndex = WM_APP + 2;

} // namespace ids
