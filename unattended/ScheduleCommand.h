#pragma once
// bdadmin81.exe /schedule [settings file] [/at HH:MM] [/user DOMAIN\name]: the nightly task of the
// file registered (or updated) in the Task Scheduler, to run with the user's stored Windows
// password, asked in a window; then the task as the scheduler reads it back.
// bdadmin81.exe /unschedule [settings file]: that task removed.
// Codes: CommandExit.h, ScheduleExit.
#include <windows.h>

#include <string>

#include "CommandExit.h"

struct ScheduleRequest {
    std::wstring file;
    WORD hour = 2, minute = 0;
    std::wstring user; // empty: the user running the command
};

ScheduleExit RunScheduleCommand(const ScheduleRequest& request);
ScheduleExit RunUnscheduleCommand(const std::wstring& settingsFile);
