#!/usr/bin/env bash
# Builds the benchmark programs and runs them under Wine; prints every figure and writes them to
# <build>/bench/results.txt. Each figure is a median of BENCH_RUNS (at least 5) runs, held
# against a floor measured in the same run (the S3 upload of a 1 GiB file: BENCH_S3_RUNS runs, default
# 3). About 30 minutes, half of it the S3 uploads under Wine.
#   scripts/bench.sh [build folder]      (default: build-bench beside this script's folder)
# Sizes can be changed through the environment: BENCH_RUNS, BENCH_JOURNAL_LINES,
# BENCH_JOURNAL_GROWTH_LINES, BENCH_JOURNAL_BATCH_LINES, BENCH_ROAD_LINES (the last two are run at
# the given count and at ten times it), BENCH_SESSIONS, BENCH_SOAK_CONNECTS, BENCH_SOAK_LOCKS,
# BENCH_S3_MIB (the S3 upload's large file, default 1024), BENCH_S3_RUNS.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
# Absolute: Wine takes its prefix and regsvr32 its Z: path only so.
build="$(realpath -m "${1:-$root/build-bench}")"
export BDADMIN_XVFB="${BDADMIN_XVFB:-93}"
# Under Wine an append of one line to a shown edit control costs 7-10 ms (its themed scroll bar
# is redrawn), so the line-by-line figures use counts that fit the time; many lines in one
# handler (the dump's log) go in as one piece and are run at 10,000 and 100,000.
export BENCH_JOURNAL_LINES="${BENCH_JOURNAL_LINES:-500}"
export BENCH_JOURNAL_GROWTH_LINES="${BENCH_JOURNAL_GROWTH_LINES:-3000}"
export BENCH_JOURNAL_BATCH_LINES="${BENCH_JOURNAL_BATCH_LINES:-10000}"
export BENCH_ROAD_LINES="${BENCH_ROAD_LINES:-10000}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
        -DBDADMIN_DEPS_PREFIX="$root/.deps"
fi
cmake --build "$build" --target benchmarks

# What this command starts, it ends: the virtual display and the prefix's Wine programs.
. "$root/scripts/display.sh"
start_display
trap 'end_display "$build/wineprefix"' EXIT

run="$build/wine-run.sh"
# The stand-in connector, as the test prefix has it (Wine's regsvr32 wants a Windows path).
"$run" regsvr32 /s "Z:$(echo "$build/standins/comcntr.dll" | tr / '\\')"
# Wine's server of this prefix, whose share of the pause's cost is counted too.
for pid in $(pgrep wineserver || true); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$build/wineprefix"; then
    export BENCH_WINESERVER_PID="$pid"
  fi
done

results="$build/bench/results.txt"
: >"$results"
# Every benchmark the bench folder builds (bench/CMakeLists.txt lists them).
while read -r target; do
  [ -n "$target" ] || continue
  program=${target%_bench}
  echo "== $program" | tee -a "$results"
  start=$(date +%s)
  # Only the program's result lines: Wine's own messages go to stderr.
  "$run" "$build/bench/$target.exe" 2>/dev/null </dev/null | tr -d '\r' | tee -a "$results" || echo "NOTE $program failed" | tee -a "$results"
  echo "NOTE $program took $(( $(date +%s) - start )) s" | tee -a "$results"
done <"$build/bench/programs.txt"
echo "Results in $results"
