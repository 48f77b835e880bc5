// The unattended run: bdadmin81.exe /backup started as the Task Scheduler starts it, the stand-in
// client doing the work on a scratch base (lock, dump, the unlock's two runs). The tool's own time
// is the whole run less the client's waited runs (from the stand-in's record) and the three
// described pauses of 2000 ms, against the client's time. With Verify=restore the trial load's own
// time is what the run takes beyond the same run without it, less the client's create and restore.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Driver.h"
#include "Launch.h"
#include "Measure.h"
#include "ScratchBase.h"
#include "ProtectedPassword.h"
#include "StandinRecord.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

constexpr double kPausesSeconds = 3 * 2.0;

struct Run {
    double wall = 0, client = 0, trialClient = 0;
};

Run BackupOnce(const bench::ScratchBase& base, const std::wstring& records, bool restore = false) {
    const std::wstring record = records + L"\\runs.txt";
    ::DeleteFileW(record.c_str());
    const std::wstring ini = base.ArchiveFolder() + L"\\..\\bench.ini";
    const std::wstring client = bench::WindowsPath(BENCH_STANDIN_DIR "/1cv8.exe");
    e2e::WriteFileUtf8(ini, "[Client]\r\nClientExe=" + base::WideToUtf8(client) + "\r\n[Backup]\r\nInfobase=" +
                                base::WideToUtf8(base.Folder()) + "\r\nArchiveFolder=" +
                                base::WideToUtf8(base.ArchiveFolder()) + "\r\nUser=" + base::WideToUtf8(bench::kUser) +
                                "\r\nPassword=" + ProtectedPassword(bench::kPassword) + "\r\n" +
                                (restore ? "Verify=restore\r\n" : ""));
    e2e::LaunchOptions options;
    options.environment = {{L"BDADMIN_STANDIN_RECORD", record}};
    options.arguments = L"/backup \"" + ini + L"\"";
    options.waitIdle = false;
    options.stdoutFile = records + L"\\stdout.txt"; // the run's console lines, not ours
    const double start = bench::Now();
    e2e::Program program(e2e::BdAdminExe(), options);
    const std::optional<DWORD> code = program.WaitExit(120000);
    Run run;
    run.wall = bench::Now() - start;
    if (code != std::optional<DWORD>(0)) throw std::runtime_error("the backup did not succeed");
    // The unlock's first run goes on beside the pause; the waited ones are the client's time.
    const StandinRecord runs = ReadStandinRecord(record);
    const size_t expected = restore ? 6 : 4;
    if (runs.finished.size() != expected)
        throw std::runtime_error("the stand-in ran " + std::to_string(runs.finished.size()));
    const auto seconds = [&](size_t i) { return (runs.finished[i].end - runs.finished[i].start) / 1000.0; };
    for (size_t i : {0u, 1u, 3u}) run.client += seconds(i);
    if (restore) run.trialClient = seconds(4) + seconds(5);
    return run;
}

int Measure() {
    bench::ScratchBase base(L"ШифрДопускаБД");
    e2e::TempFolder records{L"bench-backup"};
    BackupOnce(base, records.Path()); // warm up: the copy's first start under Wine
    std::vector<double> tool, client, wall, trial, trialClient;
    for (int i = 0; i < bench::Runs(); ++i) {
        const Run r = BackupOnce(base, records.Path());
        wall.push_back(r.wall);
        client.push_back(r.client);
        tool.push_back(r.wall - r.client - kPausesSeconds);
        // The same run with the trial load, right after, on the same state of Wine.
        const Run v = BackupOnce(base, records.Path(), true);
        trialClient.push_back(v.trialClient);
        trial.push_back(v.wall - r.wall - (v.client - r.client) - v.trialClient);
    }
    bench::PrintValue("backup.whole_run", bench::Median(wall), "s");
    bench::PrintFigure("backup.tool_own_time", bench::Median(tool), bench::Median(client), "s", 0,
                       "report (against the client's waited runs)");
    bench::PrintFigure("backup.trial_load_own_time", bench::Median(trial), bench::Median(trialClient), "s", 0,
                       "report (against the client's create and restore runs)");
    return 0;
}

} // namespace

int wmain() { return bench::MeasureOrNote("backup", Measure); }
