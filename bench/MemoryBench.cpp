// Memory after start: private committed bytes of the tool and of a bare window program, each
// once it is shown and idle. (Memory after many journal lines: journal_road_bench.)
#include <vector>

#include "Launch.h"
#include "Measure.h"
#include "Resources.h"
#include "look/ControlIds.h"

int wmain() {
    using namespace bench;
    const std::wstring tool = WindowsPath(BENCH_TOOL_EXE);
    const std::wstring bare = WindowsPath(BENCH_BARE_EXE);
    const auto once = [](const std::wstring& exe, const wchar_t* title, UINT quit, WPARAM wp) {
        Launched run(exe, title);
        ::Sleep(300); // the first paints done
        const double mib = PrivateCommittedBytes(run.Process()) / 1048576.0;
        run.End(quit, wp);
        return mib;
    };
    std::vector<double> toolMiB, bareMiB;
    for (int i = 0; i < Runs(); ++i) {
        toolMiB.push_back(once(tool, L"Управление БД 1С8.1", WM_COMMAND, ids::N5));
        bareMiB.push_back(once(bare, L"Bare window", WM_CLOSE, 0));
    }
    const double toolMedian = Median(toolMiB), bareMedian = Median(bareMiB);
    PrintFigure("memory.start", toolMedian, bareMedian, "MiB", 0, "report");
    PrintValue("memory.start.tool", toolMedian, "MiB", toolMedian <= 8 ? "target<=8MiB OK" : "target<=8MiB MISS");
    PrintValue("memory.start.above_floor", toolMedian - bareMedian, "MiB");
    return 0;
}
