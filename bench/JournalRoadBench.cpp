// Journal through the dump road: the built tool started and driven as a user drives it (infobase,
// authorization, archive folder, "Архивация"), the stand-in client writing a dump log of N lines.
// Timed from the moment the main window shows again after the client's run (the log is read and
// copied into the journal then) to the moment the tool answers again, against the same lines put
// into a bare edit in this process with one raw EM_REPLACESEL (the handler shows nothing before
// its end, so that is all the platform has to do), at N and 10 N lines. The tool's private
// committed bytes after start and after the lines are taken too.
#include <stdexcept>
#include <string>
#include <vector>

#include "Driver.h"
#include "Floors.h"
#include "Launch.h"
#include "Measure.h"
#include "Resources.h"
#include "ScratchBase.h"
#include "app/ControlIds.h"
#include "ui/Text.h"

namespace {

constexpr wchar_t kFolderDialogTitle[] = L"Browse for Folder";

struct RoadRun {
    double seconds = 0;
    double startMiB = 0, beforeMiB = 0, afterMiB = 0; // after start, before the click, after the lines
};

bool WaitVisible(HWND hwnd, bool visible, double timeoutSeconds) {
    const double end = bench::Now() + timeoutSeconds;
    while (e2e::Visible(hwnd) != visible) {
        if (bench::Now() > end) return false;
        ::Sleep(1);
    }
    return true;
}

void ChooseFolderWith(DWORD pid, HWND button, const std::wstring& path) {
    e2e::Click(button);
    e2e::ChooseFolder(e2e::WaitDialog(pid, kFolderDialogTitle, 15000), path);
}

RoadRun DriveOnce(const bench::ScratchBase& base, int lines, const std::wstring& lastLine) {
    using namespace e2e;
    LaunchOptions options;
    options.ini = "[Client]\r\nClientExe=" + ui::WideToUtf8(bench::WindowsPath(BENCH_STANDIN_DIR "/1cv8.exe")) + "\r\n";
    Program program(BdAdminExe(), options);
    const DWORD pid = program.Pid();
    HWND main = WaitTopWindow(pid, AllOf({TitleIs(kMainTitle), IsShown(), [](HWND h) { return ClassName(h) != L"#32770"; }}),
                              15000, "main window");
    RoadRun run;
    ::Sleep(300);
    run.startMiB = bench::PrivateCommittedBytes(program.Process()) / 1048576.0;

    ChooseFolderWith(pid, Control(main, ids::SelectPath), base.Folder());
    HWND auth = WaitTopWindow(pid, AllOf({TitleIs(kAuthTitle), IsShown()}), 15000, "authorization window");
    SetText(Control(auth, ids::UserName), bench::kUser);
    SetText(Control(auth, ids::Pswrd), bench::kPassword);
    Click(Control(auth, ids::bConfimUsPwd));
    if (!WaitVisible(auth, false, 10)) throw std::runtime_error("the authorization window stays");
    ChooseFolderWith(pid, Control(main, ids::bArhTo), base.ArchiveFolder());
    HWND arh = Control(main, ids::bArh);
    if (!WaitUntil([&] { return Enabled(arh); }, 10000)) throw std::runtime_error("bArh stays disabled");

    run.beforeMiB = bench::PrivateCommittedBytes(program.Process()) / 1048576.0;
    Click(arh);
    if (!WaitVisible(main, false, 20)) throw std::runtime_error("the main window did not hide");
    if (!WaitVisible(main, true, 120)) throw std::runtime_error("the main window did not come back");
    const double start = bench::Now();
    // The tool answers a message from another process only once the handler has ended.
    HWND memo = Control(main, ids::RzMemo1);
    SendChecked(memo, WM_GETTEXTLENGTH, 0, 0, 600000);
    run.seconds = bench::Now() - start;
    run.afterMiB = bench::PrivateCommittedBytes(program.Process()) / 1048576.0;
    const std::wstring journal = Text(memo);
    size_t journalLines = 1;
    for (size_t at = journal.find(L"\r\n"); at != std::wstring::npos; at = journal.find(L"\r\n", at + 2)) ++journalLines;
    // The log's last line is followed at most by the line about a missing dump file.
    const size_t tail = journal.size() > 1000 ? journal.size() - 1000 : 0;
    if (journal.find(lastLine, tail) == std::wstring::npos || journalLines < static_cast<size_t>(lines))
        throw std::runtime_error("the journal lacks the log's last line: ..." + ui::WideToUtf8(journal.substr(tail)));
    if (journal.find(L"Файл выгрузки не создан", tail) != std::wstring::npos) bench::Note("journal_road: no dump file was made");
    ::PostMessageW(main, WM_COMMAND, ids::N5, 0);
    program.WaitExit(10000);
    return run;
}

struct RoadFigures {
    double road = 0, floor = 0;
};

RoadFigures MeasureSize(int count) {
    using namespace bench;
    ScratchBase base;
    const std::vector<std::wstring> lines = DumpLogLines(count);
    std::wstring log;
    for (const auto& line : lines) log += line + L"\r\n";
    const std::wstring fixture = base.ArchiveFolder() + L"\\..\\fixture.txt";
    const int byteCount = ::WideCharToMultiByte(1251, 0, log.data(), static_cast<int>(log.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(byteCount), '\0');
    ::WideCharToMultiByte(1251, 0, log.data(), static_cast<int>(log.size()), bytes.data(), byteCount, nullptr, nullptr);
    e2e::WriteFileUtf8(fixture, bytes);
    base.WriteControls(L"LogFixture=" + fixture + L"\r\n");

    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%02u.%02u.%04u %u:%02u:%02u", now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute, now.wSecond);
    const std::wstring text = JournalText(lines, stamp);
    std::vector<double> road, floor, startMiB, beforeMiB, afterMiB;
    for (int run = 0; run < Runs(); ++run) {
        const RoadRun r = DriveOnce(base, count, lines.back());
        road.push_back(r.seconds);
        startMiB.push_back(r.startMiB);
        beforeMiB.push_back(r.beforeMiB);
        afterMiB.push_back(r.afterMiB);
        RawEdit raw;
        const double start = Now();
        raw.Append(text);
        ::UpdateWindow(raw.Handle());
        floor.push_back(Now() - start);
    }
    const std::string size = std::to_string(count);
    PrintFigure("journal.dump_road." + size + "_lines", Median(road), Median(floor), "s", 2, "<=2x");
    // The folder dialog and the authorization window cost more than the start; the lines are
    // what the archive step adds.
    PrintValue("memory.dump_road.after_start", Median(startMiB), "MiB");
    PrintFigure("memory.dump_road." + size + "_lines", Median(afterMiB), Median(beforeMiB), "MiB", 0, "report");
    return {Median(road), Median(floor)};
}

int Measure() {
    const int count = bench::EnvInt(L"BENCH_ROAD_LINES", 10000);
    const RoadFigures small = MeasureSize(count);
    const RoadFigures large = MeasureSize(10 * count);
    // Ten times the lines should take ten times as long, as they do for the floor.
    bench::PrintFigure("journal.dump_road.tenfold_lines_time_ratio", large.road / small.road, large.floor / small.floor,
                       "", 1.2, "grows-as-floor");
    return 0;
}

} // namespace

int wmain() {
    try {
        return Measure();
    } catch (const std::exception& e) {
        bench::Note(std::string("journal_road: ") + e.what()); // the tool's copy is ended on the way out
        return 1;
    }
}
