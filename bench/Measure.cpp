/*
 * Clock, statistics, settings and result lines for the benchmarks. Samples timed with Now over
 * Runs() repetitions are reduced by Median and printed by PrintFigure or PrintValue. Output is
 * flushed line by line, so earlier results survive if the process is ended abruptly.
 */
#include "Measure.h"

#include <exception>

#include <algorithm>
#include <cstdio>

#include "ui/Application.h"

namespace bench {

double Now() {
    // The counter's frequency is fixed while the system runs, so one query on the first call is
    // enough.
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / frequency;
}

// Taken by value, so sorting leaves the caller's order alone; PauseBench still pairs its samples
// by index afterwards. {4, 1, 3, 2} gives 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::wstring EnvText(const wchar_t* name) {
    wchar_t buffer[1024];
    const DWORD n = ::GetEnvironmentVariableW(name, buffer, 1024);
    // A value too long for the buffer returns the size needed, 1024 or more, and so reads as
    // unset.
    return n && n < 1024 ? std::wstring(buffer, n) : std::wstring();
}

int EnvInt(const wchar_t* name, int fallback) {
    const std::wstring text = EnvText(name);
    // Text that is no number gives 0, not the fallback.
    return text.empty() ? fallback : _wtoi(text.c_str());
}

int Runs() { return std::max(5, EnvInt(L"BENCH_RUNS", 5)); }

void PrintFigure(const std::string& name, double value, double floor, const std::string& unit, double limit,
                 const std::string& target) {
    const double ratio = floor > 0 ? value / floor : 0;
    // With limit 2, 3 over a floor of 2 is 1.5 and OK, while 5 over 2 is 2.5 and MISS.
    const char* verdict = limit <= 0 ? "REPORT" : ratio <= limit ? "OK" : "MISS";
    std::printf("FIGURE %s value=%.4g%s floor=%.4g%s ratio=%.3f target=%s %s\n", name.c_str(), value, unit.c_str(),
                floor, unit.c_str(), ratio, target.c_str(), verdict);
    std::fflush(stdout);
}

void PrintValue(const std::string& name, double value, const std::string& unit, const std::string& note) {
    std::printf("VALUE %s %.4g%s%s%s\n", name.c_str(), value, unit.c_str(), note.empty() ? "" : " ", note.c_str());
    std::fflush(stdout);
}

void Note(const std::string& text) {
    std::printf("NOTE %s\n", text.c_str());
    std::fflush(stdout);
}

int MeasureOrNote(const char* name, int (*measure)()) {
    try {
        return measure();
    } catch (const std::exception& e) {
        Note(std::string(name) + ": " + e.what());
        return 1;
    }
}

void Settle(DWORD ms) {
    const double end = Now() + ms / 1000.0;
    // Pumping messages instead of one long sleep lets this process's windows paint meanwhile.
    while (Now() < end) {
        ui::App().ProcessMessages();
        ::Sleep(5);
    }
}

} // namespace bench
