// One nightly task for many bases: bdadmin81.exe /backup over a settings file of 1, 5 and 20
// [Backup <name>] sections, the stand-in client doing the work. The tool's own time per base is
// the whole run less the client's waited runs and the three 2000 ms pauses of each base, divided
// by the bases; it must stay flat. The process's peak working set must not grow with the bases.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Driver.h"
#include "Launch.h"
#include "Measure.h"
#include "ProtectedPassword.h"
#include "ScratchBase.h"
#include "StandinRecord.h"
#include "base/Text.h"

namespace {

constexpr double kPausesPerBase = 3 * 2.0;

struct Run {
    double ownPerBase = 0;
    double peakMiB = 0;
};

Run BackupOnce(const std::vector<std::unique_ptr<bench::ScratchBase>>& bases, const std::wstring& records) {
    const std::wstring record = records + L"\\runs.txt";
    ::DeleteFileW(record.c_str());
    const std::wstring ini = records + L"\\bench.ini";
    std::string text = "[Client]\r\nClientExe=" + base::WideToUtf8(bench::WindowsPath(BENCH_STANDIN_DIR "/1cv8.exe")) +
                       "\r\n[Backup]\r\nUser=" + base::WideToUtf8(bench::kUser) +
                       "\r\nPassword=" + ProtectedPassword(bench::kPassword) + "\r\n";
    for (size_t i = 0; i < bases.size(); ++i)
        text += "[Backup База " + std::to_string(i + 1) + "]\r\nInfobase=" + base::WideToUtf8(bases[i]->Folder()) +
                "\r\nArchiveFolder=" + base::WideToUtf8(bases[i]->ArchiveFolder()) + "\r\n";
    e2e::WriteFileUtf8(ini, text);
    e2e::LaunchOptions options;
    options.environment = {{L"BDADMIN_STANDIN_RECORD", record}};
    options.arguments = L"/backup \"" + ini + L"\"";
    options.waitIdle = false;
    options.stdoutFile = records + L"\\stdout.txt";
    const double start = bench::Now();
    e2e::Program program(e2e::BdAdminExe(), options);
    // Sampled while it runs: an ended process's counters are not kept everywhere.
    SIZE_T peak = 0;
    while (::WaitForSingleObject(program.Process(), 100) == WAIT_TIMEOUT) {
        PROCESS_MEMORY_COUNTERS memory{sizeof memory};
        if (::GetProcessMemoryInfo(program.Process(), &memory, sizeof memory))
            peak = std::max({peak, memory.PeakWorkingSetSize, memory.WorkingSetSize});
        if (bench::Now() - start > 600) break;
    }
    const std::optional<DWORD> code = program.WaitExit(600000);
    const double wall = bench::Now() - start;
    if (code != std::optional<DWORD>(0)) throw std::runtime_error("the backup did not succeed");
    const StandinRecord runs = ReadStandinRecord(record);
    if (runs.finished.size() != 4 * bases.size())
        throw std::runtime_error("the stand-in ran " + std::to_string(runs.finished.size()));
    // Of each base's four runs the unlock's first goes on beside the pause: the others are waited.
    double client = 0;
    for (size_t b = 0; b < bases.size(); ++b) {
        std::vector<const RecordedRun*> own;
        for (const RecordedRun& r : runs.finished)
            if (r.cwd == bases[b]->Folder()) own.push_back(&r);
        for (size_t i : {0u, 1u, 3u})
            if (i < own.size()) client += (own[i]->end - own[i]->start) / 1000.0;
    }
    const double n = static_cast<double>(bases.size());
    return {(wall - client - kPausesPerBase * n) / n, peak / (1024.0 * 1024.0)};
}

int Measure() {
    e2e::TempFolder records{L"bench-bases"};
    for (const size_t count : {1u, 5u, 20u}) {
        std::vector<std::unique_ptr<bench::ScratchBase>> bases;
        for (size_t i = 0; i < count; ++i) bases.push_back(std::make_unique<bench::ScratchBase>());
        if (count == 1) BackupOnce(bases, records.Path()); // warm up: the copy's first start under Wine
        std::vector<double> own, peak;
        for (int i = 0; i < (count == 20 ? 1 : bench::Runs()); ++i) {
            const Run r = BackupOnce(bases, records.Path());
            own.push_back(r.ownPerBase);
            peak.push_back(r.peakMiB);
        }
        const std::string n = std::to_string(count);
        bench::PrintValue("bases." + n + ".tool_own_time_per_base", bench::Median(own), "s");
        bench::PrintValue("bases." + n + ".peak_working_set", bench::Median(peak), "MiB");
    }
    return 0;
}

} // namespace

int wmain() { return bench::MeasureOrNote("bases", Measure); }
