// The buttons that run the 1C client: each takes its values at the click (a handler run inside
// the operation's pause may change them) and runs its operation against the main window.
#include "Authorize.h"
#include "BaseTaking.h"
#include "ClientSettings.h"
#include "Unit1.h"
#include "WindowReport.h"
#include "ops/Dump.h"
#include "ops/Launch.h"
#include "ops/LockUnlock.h"

void TForm1::bBlockClick() {
    const auto guard = TakeBase(CurrentLogin().folder, L"блокировка");
    WindowReport report;
    WindowReport::Conclude(LockBase(CurrentClient(), CurrentLogin(), report));
}

void TForm1::bDeBlockClick() {
    const auto guard = TakeBase(CurrentLogin().folder, L"разблокировка");
    WindowReport report;
    WindowReport::Conclude(UnlockBase(CurrentClient(), CurrentLogin(), report));
}

void TForm1::bArhClick() {
    const auto guard = TakeBase(CurrentLogin().folder, L"архивация");
    WindowReport report;
    const DumpOutcome dump = DumpBase(CurrentClient(), CurrentLogin(), std::wstring(ArhFolder), report);
    WindowReport::Conclude(dump.dump);
    WindowReport::Conclude(dump.log);
}

void TForm1::bLaunchClick() {
    WindowReport report;
    WindowReport::Conclude(LaunchBase(CurrentClient(), CurrentLogin(), std::wstring(LaunchMode), report));
}
