/*
 * Names the window's title, the ids its WM_COMMAND switch tells apart, its private messages and
 * its exit code, so that both sides use the same values.
 */
#pragma once
// What the probe window and the driver's tests agree on.
#include <windows.h>

namespace probe {

inline constexpr wchar_t kTitle[] = L"Проба драйвера";
constexpr int kButton = 10;
constexpr int kDisabledButton = 11;
constexpr int kBoxButton = 12;
constexpr int kHiddenButton = 13;
constexpr int kFolderButton = 14;
constexpr int kEdit = 20;
constexpr int kList = 30;
constexpr int kCombo = 40;
constexpr int kLog = 50;
constexpr int kMenuExit = 200;
constexpr int kTrayGrey = 300;
constexpr int kTrayOne = 301;
constexpr int kTrayTwo = 302;
// Counted from WM_APP, the range Windows leaves to applications, so neither message meets a system
// one.
constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kImageQuery = WM_APP + 2;
constexpr int kExitCode = 7;

} // namespace probe
