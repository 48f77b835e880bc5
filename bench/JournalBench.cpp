// Journal: AddJournal into the tool's own memo against a raw EM_REPLACESEL loop into a bare edit
// of the same style and size, fed the same lines; each run in a fresh window. A long run is timed
// per tenth of its lines too, to show how an append's cost grows with the text before it.
// Many lines in one handler (as the dump's log is copied) go through a memo batch; their floor
// is the same text put into the bare edit with one EM_REPLACESEL.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Floors.h"
#include "Measure.h"
#include "Resources.h"
#include "ScratchBase.h"
#include "Tool.h"
#include "base/DateTimeText.h"
#include "app/Journal.h"
#include "app/Unit1.h"

namespace {

struct Pass {
    double seconds = 0;
    std::vector<double> blocks; // seconds of each tenth
    double memoryMiB = 0;       // private committed growth
};

Pass Measure(int count, HWND control, const std::function<void(int)>& append) {
    Pass pass;
    const int block = std::max(1, count / 10);
    const size_t before = bench::PrivateCommittedBytes(::GetCurrentProcess());
    const double start = bench::Now();
    double blockStart = start;
    for (int i = 0; i < count; ++i) {
        append(i);
        if ((i + 1) % block == 0) {
            const double now = bench::Now();
            pass.blocks.push_back(now - blockStart);
            blockStart = now;
        }
    }
    ::UpdateWindow(control);
    pass.seconds = bench::Now() - start;
    pass.memoryMiB = (static_cast<double>(bench::PrivateCommittedBytes(::GetCurrentProcess())) - before) / 1048576.0;
    return pass;
}

double MedianOf(const std::vector<Pass>& passes, double Pass::*field) {
    std::vector<double> values;
    for (const auto& p : passes) values.push_back(p.*field);
    return bench::Median(values);
}

} // namespace

int wmain() {
    using namespace bench;
    InProcessTool tool;
    const auto measurePair = [&](int count) {
        const std::vector<std::wstring> lines = DumpLogLines(count);
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        const std::wstring stamp = DateTimeText(now);
        std::vector<std::wstring> rawTexts;
        for (int i = 0; i < count; ++i) rawTexts.push_back((i ? L"\r\n" : L"") + stamp + L" " + lines[i]);
        tool.Recreate();
        std::pair<Pass, Pass> result;
        result.first = Measure(count, tool.Memo().Handle(), [&](int i) { AddJournal(L" " + lines[i]); });
        if (tool.Memo().LineCount() != count) Note("journal: the memo lost lines");
        RawEdit raw;
        result.second = Measure(count, raw.Handle(), [&](int i) { raw.Append(rawTexts[i]); });
        Settle(200);
        return result;
    };

    // The ratio: several runs of a moderate count.
    const int count = EnvInt(L"BENCH_JOURNAL_LINES", 2000);
    std::vector<Pass> ours, floor;
    for (int run = 0; run < Runs(); ++run) {
        auto [o, f] = measurePair(count);
        ours.push_back(o);
        floor.push_back(f);
    }
    const std::string size = std::to_string(count);
    PrintFigure("journal.add_journal." + size + "_lines", MedianOf(ours, &Pass::seconds),
                MedianOf(floor, &Pass::seconds), "s", 2, "<=2x");

    // Many lines in one handler, 10,000 and 100,000: the growth between them shows linearity.
    std::vector<double> batchMedians, batchFloors;
    const int batchCount = EnvInt(L"BENCH_JOURNAL_BATCH_LINES", 10000);
    for (const int many : {batchCount, 10 * batchCount}) {
        const std::vector<std::wstring> lines = DumpLogLines(many);
        std::vector<double> oursBatch, floorBatch;
        double oursMiB = 0, floorMiB = 0;
        for (int run = 0; run < Runs(); ++run) {
            tool.Recreate();
            ui::Memo& memo = tool.Memo();
            const size_t before = PrivateCommittedBytes(::GetCurrentProcess());
            double start = Now();
            {
                ui::Memo::Batch batch(memo);
                for (const auto& line : lines) AddJournal(L" " + line);
            }
            ::UpdateWindow(memo.Handle());
            oursBatch.push_back(Now() - start);
            oursMiB = (static_cast<double>(PrivateCommittedBytes(::GetCurrentProcess())) - before) / 1048576.0;
            if (memo.LineCount() != many) Note("journal: the memo lost lines");

            SYSTEMTIME now;
            ::GetLocalTime(&now);
            const std::wstring stamp = DateTimeText(now);
            const std::wstring text = JournalText(lines, stamp);
            const size_t rawBefore = PrivateCommittedBytes(::GetCurrentProcess());
            RawEdit raw;
            start = Now();
            raw.Append(text);
            ::UpdateWindow(raw.Handle());
            floorBatch.push_back(Now() - start);
            floorMiB = (static_cast<double>(PrivateCommittedBytes(::GetCurrentProcess())) - rawBefore) / 1048576.0;
            Settle(200);
        }
        const std::string manySize = std::to_string(many);
        PrintFigure("journal.add_journal_batch." + manySize + "_lines", Median(oursBatch), Median(floorBatch), "s", 2,
                    "<=2x");
        PrintFigure("memory.journal_batch." + manySize + "_lines.growth", oursMiB, floorMiB, "MiB", 0, "report");
        batchMedians.push_back(Median(oursBatch));
        batchFloors.push_back(Median(floorBatch));
    }
    // Ten times the lines should take ten times as long, as they do for the floor.
    PrintFigure("journal.add_journal_batch.tenfold_lines_time_ratio", batchMedians[1] / batchMedians[0],
                batchFloors[1] / batchFloors[0], "", 1.2, "grows-as-floor");

    // The growth: one long run, timed per tenth. Linear growth keeps the last tenth as cheap as
    // the first; the edit control alone does not, so ours is held against the floor's growth.
    const int longCount = EnvInt(L"BENCH_JOURNAL_GROWTH_LINES", 10000);
    if (longCount <= 0) return 0;
    auto [o, f] = measurePair(longCount);
    const std::string longSize = std::to_string(longCount);
    PrintFigure("journal.add_journal." + longSize + "_lines.single_run", o.seconds, f.seconds, "s", 2, "<=2x");
    PrintFigure("journal.growth." + longSize + "_lines.last_tenth_over_first", o.blocks.back() / o.blocks.front(),
                f.blocks.back() / f.blocks.front(), "", 1.2, "grows-as-floor");
    std::string curve;
    for (size_t b = 0; b < o.blocks.size(); ++b) {
        char item[64];
        std::snprintf(item, sizeof item, " %.0f/%.0f", o.blocks[b] * 1000, f.blocks[b] * 1000);
        curve += item;
    }
    Note("journal.growth." + longSize + "_lines ms per tenth (ours/floor):" + curve);
    PrintFigure("memory.journal." + longSize + "_lines.growth", o.memoryMiB, f.memoryMiB, "MiB", 0, "report");
    return 0;
}
