// The buttons that run the 1C client: each takes its values at the click (a handler run inside
// the operation's pause may change them) and runs its operation against the main window.
#include "Authorize.h"
#include "ClientSettings.h"
#include "Unit1.h"
#include "WindowReport.h"
#include "ops/Dump.h"
#include "ops/Launch.h"
#include "ops/LockUnlock.h"
#include "client/BaseGuard.h"

#include <optional>
#include <variant>

namespace {

// One operation at a time on a base, the unattended run's included: a busy base runs nothing.
// A guard that cannot be made at all (a folder gone) leaves the operation to report that itself.
std::optional<BaseGuard> TakeBase(const std::wstring& folder, const wchar_t* what) {
    std::wstring holder;
    try {
        auto taken = BaseGuard::Take(folder, std::wstring(L"Окно bdadmin81: ") + what);
        if (auto* guard = std::get_if<BaseGuard>(&taken)) return std::move(*guard);
        holder = std::get<BaseGuard::Busy>(taken).holder;
    } catch (const base::Exception&) {
        return std::nullopt;
    }
    throw base::Exception(L"С базой " + folder + L" сейчас выполняется другая операция: " + holder +
                          L". Повторите позже");
}

} // namespace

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
