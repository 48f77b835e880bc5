// Soak: 1,000 connect/disconnect cycles through the lamp button's handler, then 200 lock/unlock
// cycles through the lock buttons' handlers, all against the stand-ins; kernel handles, GDI and
// USER objects and heap bytes before the first cycle and after each series.
// The journal grows by design (four lines a cycle); it is emptied before each count, after its
// buffer was grown once to more than the soak writes, so that its text is not taken for a leak.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "Launch.h"
#include "Measure.h"
#include "Resources.h"
#include "ScratchBase.h"
#include "Tool.h"
#include "app/ClientSettings.h"
#include "settings/Settings.h"
#include "ui/Application.h"

namespace {

void EmptyJournal(bench::InProcessTool& tool) { ::SetWindowTextW(tool.Memo().Handle(), L""); }

bench::Resources Count(bench::InProcessTool& tool) {
    bench::Settle(500);
    EmptyJournal(tool);
    return bench::CountResources();
}

void Report(const std::string& series, const bench::Resources& before, const bench::Resources& after) {
    const auto figure = [&](const char* what, double a, double b) {
        bench::PrintFigure("soak." + series + "." + what, a, b, "", 1.0, "no-growth");
    };
    figure("handles", after.handles, before.handles);
    figure("gdi", after.gdi, before.gdi);
    figure("user", after.user, before.user);
    figure("heap_bytes", static_cast<double>(after.heapBytes), static_cast<double>(before.heapBytes));
}

} // namespace

int wmain() {
    using namespace bench;
    InProcessTool tool;
    TForm1& form = tool.Form();
    ScratchBase base(PermissionCode);
    ClientExe = WindowsPath(BENCH_STANDIN_DIR "/1cv8.exe");
    BDFolder = base.Folder();
    UsrName = kUser;
    UsrPwd = kPassword;
    const int connects = EnvInt(L"BENCH_SOAK_CONNECTS", 1000);
    const int locks = EnvInt(L"BENCH_SOAK_LOCKS", 200);

    const auto connectCycle = [&] {
        form.RzBitBtn3Click();
        if (!IsConnected) throw std::runtime_error("soak: no connection; is the stand-in connector registered?");
        form.RzBitBtn3Click();
        ui::App().ProcessMessages();
    };
    const auto lockCycle = [&] {
        form.bBlockClick();
        form.bDeBlockClick();
        ui::App().ProcessMessages();
    };
    // First uses load the connector, start the client and fill the caches.
    for (int i = 0; i < 3; ++i) {
        connectCycle();
        lockCycle();
    }
    // Short lines: the memo wraps one long line very slowly.
    std::wstring filler;
    for (int i = 0; i < (connects + locks) * 4; ++i) filler += std::wstring(78, L'x') + L"\r\n";
    ::SetWindowTextW(tool.Memo().Handle(), filler.c_str());

    const Resources before = Count(tool);
    std::printf("NOTE soak counts by %s\n", before.source.c_str());
    // A count after the first half too: growth that stops there is a cache filling, not a leak.
    double start = Now();
    for (int i = 0; i < connects / 2; ++i) connectCycle();
    const Resources halfway = Count(tool);
    for (int i = connects / 2; i < connects; ++i) connectCycle();
    const double connectSeconds = Now() - start;
    const Resources afterConnects = Count(tool);
    start = Now();
    for (int i = 0; i < locks; ++i) lockCycle();
    const double lockSeconds = Now() - start;
    Settle(3000); // clients started without waiting end by themselves
    const Resources afterLocks = Count(tool);

    Report("connect_" + std::to_string(connects), before, afterConnects);
    Report("connect_second_half", halfway, afterConnects);
    Report("lock_" + std::to_string(locks), afterConnects, afterLocks);
    PrintValue("soak.connect_cycle", connectSeconds / connects * 1000, "ms");
    PrintValue("soak.lock_cycle", lockSeconds / locks * 1000, "ms");
    return 0;
}
