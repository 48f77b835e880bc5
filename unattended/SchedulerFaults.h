#pragma once
// The Task Scheduler's refusals in the administrator's words, each with what to do and its code.
#include <windows.h>

#include <string>

#include "CommandExit.h"

struct SchedulerFault {
    ScheduleExit exit;
    std::wstring text;
};

enum class TaskAction { Register, Remove, Read };

// hr from connecting (ITaskService::Connect) or from the action on the task named.
SchedulerFault ConnectFault(HRESULT hr);
SchedulerFault TaskFault(HRESULT hr, TaskAction action, const std::wstring& taskName, const std::wstring& user);
// "0x80070005" and the system's text when it has one.
std::wstring HresultText(HRESULT hr);
