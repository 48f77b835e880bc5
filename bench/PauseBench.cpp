// Pause: processor time of Pause(2000) in the tool's window against the wall time it lasts.
// Under Wine part of the cost of each pass (the message queue check) is spent in wineserver; when
// scripts/bench.sh names its process (BENCH_WINESERVER_PID), that share is counted too, less what
// the server spends during a plain Sleep of the same length. The passes are counted too, through
// the pause's hooks, to give the cost of one pass and what the pause costs where a 1 ms sleep
// lasts a timer tick of 15.625 ms, as it does on Windows at its default timer resolution.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Measure.h"
#include "Tool.h"
#include "app/Pause.h"
#include "ui/Application.h"
#include "base/Handle.h"

namespace {

double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& f) {
        return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// utime + stime of a Linux process, through Wine's drive Z:; negative when unreadable.
double ServerCpuSeconds(const std::wstring& pid) {
    if (pid.empty()) return -1;
    base::UniqueFile file(::CreateFileW((L"Z:\\proc\\" + pid + L"\\stat").c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    char text[1024] = {};
    DWORD got = 0;
    if (!file || !::ReadFile(file.get(), text, sizeof text - 1, &got, nullptr) || got == 0) return -1;
    const char* p = std::strrchr(text, ')'); // the command name may hold blanks
    unsigned long long utime = 0, stime = 0;
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return -1;
    return (utime + stime) / 100.0; // USER_HZ
}

} // namespace

int wmain() {
    using namespace bench;
    InProcessTool tool;
    const std::wstring server = EnvText(L"BENCH_WINESERVER_PID");
    const DWORD ms = static_cast<DWORD>(EnvInt(L"BENCH_PAUSE_MS", 2000));
    std::vector<double> wall, cpu, serverPause, serverSleep;
    for (int run = 0; run < Runs(); ++run) {
        double s0 = ServerCpuSeconds(server), c0 = ProcessCpuSeconds(), t0 = Now();
        Pause(ms);
        wall.push_back(Now() - t0);
        cpu.push_back(ProcessCpuSeconds() - c0);
        serverPause.push_back(ServerCpuSeconds(server) - s0);
        s0 = ServerCpuSeconds(server);
        ::Sleep(ms);
        serverSleep.push_back(ServerCpuSeconds(server) - s0);
    }
    const double wallMedian = Median(wall);
    PrintFigure("pause.cpu_of_wall", Median(cpu), wallMedian, "s", 0.02, "<2%");
    if (ServerCpuSeconds(server) >= 0) {
        std::vector<double> total;
        for (size_t i = 0; i < cpu.size(); ++i) total.push_back(cpu[i] + std::max(0.0, serverPause[i] - serverSleep[i]));
        PrintFigure("pause.cpu_with_wineserver_of_wall", Median(total), wallMedian, "s", 0.02, "<2%");
    } else {
        Note("pause: wineserver not measured (BENCH_WINESERVER_PID unset or unreadable)");
    }

    int passes = 0;
    const PauseHooks counted{
        [] { return ::GetTickCount(); },
        [] { ui::App().ProcessMessages(); },
        [&passes] {
            ++passes;
            ::Sleep(1);
        },
    };
    std::vector<double> perPass, passCounts;
    for (int run = 0; run < Runs(); ++run) {
        passes = 0;
        const double c0 = ProcessCpuSeconds();
        Pause(ms, counted);
        perPass.push_back((ProcessCpuSeconds() - c0) / std::max(1, passes));
        passCounts.push_back(passes);
    }
    PrintValue("pause.passes", Median(passCounts), "");
    PrintValue("pause.cpu_per_pass", Median(perPass) * 1e6, "us");
    const double tickPasses = ms / 15.625;
    PrintFigure("pause.cpu_of_wall.at_windows_timer_tick", Median(perPass) * tickPasses, ms / 1000.0, "s", 0.02,
                "<2%");
    return 0;
}
