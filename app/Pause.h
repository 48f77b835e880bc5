#pragma once
// A wait that keeps the program's windows live: handlers may run inside it.
#include <windows.h>
#include <functional>

void Pause(DWORD ms);

// The same loop over given clock, pump and sleep (the tests drive the tick counter's wrap).
struct PauseHooks {
    std::function<DWORD()> tick;
    std::function<void()> pumpMessages;
    std::function<void()> sleep1ms;
};
void Pause(DWORD ms, const PauseHooks& hooks);
