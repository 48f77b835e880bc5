#pragma once
// bdadmin81.exe /register-eventlog: the source bdadmin81 of the Application log, its texts in this
// exe (EventMessageFile, its full path) for all three types. Once, as administrator; again after
// the exe has moved. Exit 0 when registered, 2 when the system refused (the reason on the console).
#include <windows.h>

#include <string>

#include "CommandExit.h"

inline constexpr wchar_t kEventSourceKey[] = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\bdadmin81";

RegisterExit RunRegisterEventLogCommand();

// The console's line when the registry refused with this status and the system's text for it: a
// refusal for want of rights says how to start the command as administrator.
std::wstring RegisterRefusalLine(LSTATUS status, const std::wstring& reason);
