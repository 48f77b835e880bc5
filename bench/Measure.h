#pragma once
// What every benchmark shares: a clock, medians, the number of runs, and one line per figure.
#include <windows.h>
#include <string>
#include <vector>

namespace bench {

// Seconds from an arbitrary start, from the performance counter.
double Now();
double Median(std::vector<double> values);

// An integer from the environment (BENCH_RUNS and the like), or the fallback.
int EnvInt(const wchar_t* name, int fallback);
std::wstring EnvText(const wchar_t* name);
// Runs per figure: BENCH_RUNS, at least 5.
int Runs();

// One result line, parsed by scripts/bench.sh:
//   FIGURE <name> value=<v><unit> floor=<f><unit> ratio=<v/f> target=<text> <OK|MISS>
// limit is the largest ratio that meets the target (0: the figure has no ratio target).
void PrintFigure(const std::string& name, double value, double floor, const std::string& unit, double limit,
                 const std::string& target);
// A figure without a floor ("report" lines, absolute values).
void PrintValue(const std::string& name, double value, const std::string& unit, const std::string& note = {});
// Free text for the reader of the output.
void Note(const std::string& text);

// A benchmark's whole measurement: its exit code, or 1 with a note naming it and what stopped it.
int MeasureOrNote(const char* name, int (*measure)());

// Lets the system settle between measured runs (paints, Wine's server).
void Settle(DWORD ms = 200);

} // namespace bench
