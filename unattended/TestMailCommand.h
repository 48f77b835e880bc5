#pragma once
// bdadmin81.exe /test-mail [settings file]: a test letter as the [Mail] section says, the
// server's exchange printed, so that the settings are checked before the night.
// 0 sent; 2 the settings file or its [Mail] section is wrong or missing; 3 not sent.
#include <string>

#include "CommandExit.h"

MailTestExit RunTestMailCommand(const std::wstring& settingsFile);
