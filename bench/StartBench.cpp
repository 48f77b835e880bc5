// Start: process creation to the main window shown and idle, the tool against a bare window
// program and against the same windows of raw system controls, started in turn so that all
// three see the same state of Wine.
#include <cstdio>
#include <vector>

#include "Launch.h"
#include "Measure.h"
#include "look/ControlIds.h"

int wmain() {
    using namespace bench;
    const std::wstring tool = WindowsPath(BENCH_TOOL_EXE);
    const std::wstring bare = WindowsPath(BENCH_BARE_EXE);
    const std::wstring controls = WindowsPath(BENCH_CONTROLS_EXE);
    const auto once = [](const std::wstring& exe, const wchar_t* title, UINT quit, WPARAM wp) {
        Launched run(exe, title);
        const double seconds = run.StartSeconds();
        run.End(quit, wp);
        return seconds;
    };
    // The first start of each fills Wine's caches; not counted.
    once(tool, L"Управление БД 1С8.1", WM_COMMAND, ids::N5);
    once(bare, L"Bare window", WM_CLOSE, 0);
    once(controls, L"Controls window", WM_CLOSE, 0);
    std::vector<double> toolTimes, bareTimes, controlsTimes;
    for (int i = 0; i < Runs(); ++i) {
        toolTimes.push_back(once(tool, L"Управление БД 1С8.1", WM_COMMAND, ids::N5));
        bareTimes.push_back(once(bare, L"Bare window", WM_CLOSE, 0));
        controlsTimes.push_back(once(controls, L"Controls window", WM_CLOSE, 0));
        Settle(300);
    }
    PrintFigure("start", Median(toolTimes) * 1000, Median(bareTimes) * 1000, "ms", 1.3, "<=1.3x");
    PrintFigure("start.against_raw_controls", Median(toolTimes) * 1000, Median(controlsTimes) * 1000, "ms", 1.3,
                "<=1.3x");
    return 0;
}
