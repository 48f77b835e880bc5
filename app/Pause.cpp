#include "Pause.h"
#include "ui/Application.h"

void Pause(DWORD ms, const PauseHooks& hooks) {
    const DWORD start = hooks.tick();
    // Unsigned subtraction is the difference modulo 2^32, so a wrap of the counter does no harm.
    while (static_cast<DWORD>(hooks.tick() - start) <= ms) {
        hooks.pumpMessages();
        hooks.sleep1ms();
    }
}

void Pause(DWORD ms) {
    static const PauseHooks system{
        [] { return ::GetTickCount(); },
        [] { ui::App().ProcessMessages(); },
        [] { ::Sleep(1); },
    };
    Pause(ms, system);
}
