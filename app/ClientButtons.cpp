// The buttons that run the 1C client: each takes its values at the click (a handler run inside
// the operation's pause may change them) and runs its operation against the main window.
#include "ClientSettings.h"
#include "Unit1.h"
#include "WindowReport.h"
#include "ops/Dump.h"
#include "ops/Launch.h"
#include "ops/LockUnlock.h"

void TForm1::bBlockClick() {
    WindowReport report;
    LockBase(CurrentClient(), CurrentLogin(), report);
}

void TForm1::bDeBlockClick() {
    WindowReport report;
    UnlockBase(CurrentClient(), CurrentLogin(), report);
}

void TForm1::bArhClick() {
    WindowReport report;
    const DumpOutcome dump = DumpBase(CurrentClient(), CurrentLogin(), std::wstring(ArhFolder), report);
    if (dump.logError) std::rethrow_exception(dump.logError);
}

void TForm1::bLaunchClick() {
    WindowReport report;
    LaunchBase(CurrentClient(), CurrentLogin(), std::wstring(LaunchMode), report);
}
