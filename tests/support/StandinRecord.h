#pragma once
// The stand-in client's record of its runs (the file named by BDADMIN_STANDIN_RECORD): what each
// run received and when it ran, in ms since 1601 on the clock of GetSystemTimeAsFileTime.
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

struct StartedRun {
    DWORD pid = 0;
    std::uint64_t start = 0;
};

struct RecordedRun {
    DWORD pid = 0;
    std::wstring cmdline; // raw, as GetCommandLineW gave it
    std::vector<std::wstring> args;
    std::wstring cwd;
    int show = -2;
    std::uint64_t start = 0, end = 0;
};

struct StandinRecord {
    std::vector<StartedRun> started;   // in the order the runs began
    std::vector<RecordedRun> finished; // in the order the runs ended
};

// An empty record while the file does not exist yet.
StandinRecord ReadStandinRecord(const std::wstring& file);

// Now, on the record's clock.
std::uint64_t NowMs();
