/*
 * Keeps the DLL's instance handle and two interlocked counters, one moved by LiveObject's
 * constructor and destructor and one by LockModule; ModuleInUse is true while either is not zero.
 */
#include "Module.h"

#include "Exports.h"

namespace connector {
namespace {

HINSTANCE instance = nullptr;
LONG liveObjects = 0;
LONG serverLocks = 0;

} // namespace

HINSTANCE ModuleInstance() noexcept { return instance; }
// Exchanging 0 for 0 leaves the counter as it is, which makes this an atomic read.
LONG LiveObjectCount() noexcept { return ::InterlockedCompareExchange(&liveObjects, 0, 0); }
void LockModule(bool lock) noexcept { lock ? ::InterlockedIncrement(&serverLocks) : ::InterlockedDecrement(&serverLocks); }
bool ModuleInUse() noexcept { return LiveObjectCount() != 0 || ::InterlockedCompareExchange(&serverLocks, 0, 0) != 0; }

LiveObject::LiveObject() noexcept { ::InterlockedIncrement(&liveObjects); }
LiveObject::~LiveObject() { ::InterlockedDecrement(&liveObjects); }

} // namespace connector

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // The parameter hides the variable of the same name, so the namespace must be spelled out.
        connector::instance = instance;
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" LONG WINAPI StandinLiveObjects() { return connector::LiveObjectCount(); }
