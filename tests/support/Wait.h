#pragma once
// Polling with a timeout: the program under test runs in another process, so the driver
// waits for a state instead of sleeping for a guessed time.
#include <windows.h>

namespace e2e {

constexpr DWORD kDefaultTimeoutMs = 5000;
constexpr DWORD kPollStepMs = 10;

// Calls condition() every 10 ms until it is true or the time is out; returns its last result.
template <class Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = kDefaultTimeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount64() >= end) return false;
        ::Sleep(kPollStepMs);
    }
}

} // namespace e2e
