#pragma once
// The DLL's own state: its instance handle, its live objects and server locks.
#include <windows.h>

namespace connector {

HINSTANCE ModuleInstance() noexcept;
LONG LiveObjectCount() noexcept;
void LockModule(bool lock) noexcept;
// DllCanUnloadNow's answer: nothing alive and nothing locked.
bool ModuleInUse() noexcept;

// A member of every COM object of the DLL: counts it for as long as the object lives.
class LiveObject {
public:
    LiveObject() noexcept;
    ~LiveObject();
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
};

} // namespace connector
