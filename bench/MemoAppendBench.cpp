// Memo append: the cost of 1000 journal lines appended to the memo after 10,000 others against
// the cost of the first 1000. Re-setting the whole text on each append would make the late ones
// some twenty times dearer; Wine's edit control walks its list of lines on every change, so
// there they cost about three times as much, on Windows about the same.
#include <memory>
#include <string>
#include <vector>

#include "Measure.h"
#include "ui/Controls.h"

namespace {

double SecondsToAppend(ui::Memo& memo, int count) {
    const double begin = bench::Now();
    for (int i = 0; i < count; ++i) memo.AppendLine(L"21.12.2024 3:16:05 Строка журнала номер " + std::to_wstring(i));
    return bench::Now() - begin;
}

int Measure() {
    using namespace bench;
    std::vector<double> early, late;
    for (int run = 0; run < Runs(); ++run) {
        ui::Form form;
        form.CreateForm({.caption = L"memo host", .clientWidth = 662, .clientHeight = 494, .style = WS_OVERLAPPEDWINDOW});
        auto memo = std::make_unique<ui::Memo>(
            form, ui::Memo::Options{.bounds = {120, 392, 534, 76}, .id = 121, .color = ui::Rgb(0xFCFCDA)});
        early.push_back(SecondsToAppend(*memo, 1000));
        SecondsToAppend(*memo, 9000);
        late.push_back(SecondsToAppend(*memo, 1000));
        if (memo->LineCount() != 11000) {
            Note("the memo holds " + std::to_string(memo->LineCount()) + " lines, not 11000");
            return 1;
        }
        Settle();
    }
    PrintFigure("memo.append_after_10000", Median(late), Median(early), "s", 10, "ratio<=10");
    return 0;
}

} // namespace

int wmain() { return bench::MeasureOrNote("memo_append", Measure); }
