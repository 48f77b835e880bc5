#pragma once
// The Task Scheduler 2.0 service through its COM API (ITaskService): the tasks in its root folder.
// Every failure raises base::SystemError carrying the HRESULT, for the command to tell apart
// (not reachable, access denied, an unknown user, a wrong password...).
#include <windows.h>
#include <taskschd.h>

#include <optional>
#include <string>

#include "base/Com.h"

// A task as the service reads it back; each field empty or unknown when the service does not say.
struct RegisteredTask {
    std::wstring user;
    std::optional<SYSTEMTIME> start;   // the first trigger's start boundary (local)
    std::optional<SYSTEMTIME> lastRun, nextRun; // local
    std::optional<LONG> lastResult;
    bool enabled = true;
};

class TaskScheduler {
public:
    // Connects to the service on this computer. The apartment must be open on this thread.
    TaskScheduler();

    // Registers (or replaces) the task from its XML, to run as user with the stored password.
    // The password goes only to the service: the BSTR that carries it is wiped before it is freed.
    void Register(const std::wstring& name, const std::wstring& xml, const std::wstring& user,
                  const std::wstring& password);
    // False when there was no such task.
    bool Remove(const std::wstring& name);
    std::optional<RegisteredTask> Find(const std::wstring& name);

private:
    base::ComPtr<ITaskFolder> Root();
    base::ComPtr<ITaskService> service_;
};

// The HRESULT of a task that is not there.
bool IsNoSuchTask(HRESULT hr);
