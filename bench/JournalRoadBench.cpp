// Journal through the dump road: the built tool started and driven as a user drives it (infobase,
// authorization, archive folder, "Архивация"), the stand-in client writing a dump log. Timed from
// the moment the main window shows again after the client's run (the log is read and copied into
// the journal then) to the moment the tool answers again, against the same journal text put into
// a bare edit in this process with one raw EM_REPLACESEL (the handler shows nothing before its end,
// so that is all the platform has to do). Logs: N and 10 N lines (past the journal's limits the
// tool puts in the head and the tail of the log and a line about the rest), a 200 MB log, and
// lines of 64 KB (cut). The tool's private committed bytes after start and after the lines are
// taken too.
#include <stdexcept>
#include <string>
#include <vector>

#include "Driver.h"
#include "Floors.h"
#include "Launch.h"
#include "Measure.h"
#include "Resources.h"
#include "ScratchBase.h"
#include "look/ControlIds.h"
#include "base/Text.h"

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

RoadRun DriveOnce(const bench::ScratchBase& base, const std::wstring& lastLine, std::wstring& journal) {
    using namespace e2e;
    LaunchOptions options;
    options.ini = "[Client]\r\nClientExe=" + base::WideToUtf8(bench::WindowsPath(BENCH_STANDIN_DIR "/1cv8.exe")) + "\r\n";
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
    journal = Text(memo);
    // The log's last line is followed at most by the line about a missing dump file.
    const size_t tail = journal.size() > 5000 ? journal.size() - 5000 : 0;
    if (journal.find(lastLine.substr(0, 200), tail) == std::wstring::npos)
        throw std::runtime_error("the journal lacks the log's last line: ..." + base::WideToUtf8(journal.substr(tail)));
    if (journal.find(L"Файл выгрузки не создан", tail) != std::wstring::npos) bench::Note("journal_road: no dump file was made");
    ::PostMessageW(main, WM_COMMAND, ids::N5, 0);
    program.WaitExit(10000);
    return run;
}

struct RoadFigures {
    double road = 0, floor = 0;
};

// The log as the stand-in writes it (CP1251), and its last line as the journal shows it.
struct Log {
    std::string bytes;
    std::wstring lastLine;
};

Log LinesLog(int count) {
    const std::vector<std::wstring> lines = bench::DumpLogLines(count);
    std::wstring text;
    for (const auto& line : lines) text += line + L"\r\n";
    const int n = ::WideCharToMultiByte(1251, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    Log log{std::string(static_cast<size_t>(n), '\0'), lines.back()};
    ::WideCharToMultiByte(1251, 0, text.data(), static_cast<int>(text.size()), log.bytes.data(), n, nullptr, nullptr);
    return log;
}

Log HugeLog(size_t bytes) {
    Log log;
    log.bytes.reserve(bytes + 100);
    int i = 0;
    std::string line;
    while (log.bytes.size() < bytes) {
        line = "Record " + std::to_string(i++) + " of a very long dump log ..........................";
        log.bytes += line + "\r\n";
    }
    log.lastLine = base::Utf8ToWide(line);
    return log;
}

Log LongLinesLog(int count, size_t length) {
    Log log;
    for (int i = 0; i < count; ++i) log.bytes += std::to_string(i) + std::string(length, 'x') + "\r\n";
    log.lastLine = base::Utf8ToWide(std::to_string(count - 1) + std::string(100, 'x'));
    return log;
}

RoadFigures MeasureLog(const std::string& name, const Log& log, const std::string& target = "<=2x") {
    using namespace bench;
    ScratchBase base;
    const std::wstring fixture = base.ArchiveFolder() + L"\\..\\fixture.txt";
    e2e::WriteFileUtf8(fixture, log.bytes);
    base.WriteControls(L"LogFixture=" + fixture + L"\r\n");
    std::vector<double> road, floor, startMiB, beforeMiB, afterMiB;
    for (int run = 0; run < Runs(); ++run) {
        std::wstring journal;
        const RoadRun r = DriveOnce(base, log.lastLine, journal);
        road.push_back(r.seconds);
        startMiB.push_back(r.startMiB);
        beforeMiB.push_back(r.beforeMiB);
        afterMiB.push_back(r.afterMiB);
        RawEdit raw;
        const double start = Now();
        raw.Append(journal);
        ::UpdateWindow(raw.Handle());
        floor.push_back(Now() - start);
        if (run == 0) PrintValue("journal.dump_road." + name + ".journal_chars", static_cast<double>(journal.size()), "");
    }
    PrintFigure("journal.dump_road." + name, Median(road), Median(floor), "s", 2, target);
    // The folder dialog and the authorization window cost more than the start; the lines are
    // what the archive step adds.
    PrintValue("memory.dump_road.after_start", Median(startMiB), "MiB");
    PrintFigure("memory.dump_road." + name, Median(afterMiB), Median(beforeMiB), "MiB", 0, "report");
    return {Median(road), Median(floor)};
}

int Measure() {
    const int count = bench::EnvInt(L"BENCH_ROAD_LINES", 10000);
    MeasureLog(std::to_string(count) + "_lines", LinesLog(count));
    MeasureLog(std::to_string(10 * count) + "_lines", LinesLog(10 * count));
    // The largest logs cost a bounded time: reading the file (which the floor does not), and the
    // journal's limits.
    const RoadFigures huge = MeasureLog("200_MB_log", HugeLog(200u << 20), "report");
    bench::PrintValue("journal.dump_road.200_MB_log.tool_seconds", huge.road, "s");
    MeasureLog("1000_lines_of_64_KB", LongLinesLog(1000, 64 * 1024));
    return 0;
}

} // namespace

int wmain() { return bench::MeasureOrNote("journal_road", Measure); } // the tool's copy is ended on the way out
