#!/usr/bin/env bash
# Builds everything and runs every test under Wine. The commands' tests and the unit tests share
# one virtual display; the window tests run in lanes, each with a display and a Wine prefix of
# its own (BDADMIN_LANES of them; by default half the processors, at least 2, at most 8).
# Extra arguments go to ctest (-R <regex>, ...). Every display and prefix it made, it ends.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${BDADMIN_BUILD:-$here/build}"
bash "$here/scripts/build.sh"

cpus=$(nproc)
lanes="${BDADMIN_LANES:-$(( cpus / 2 ))}"
[ "$lanes" -ge 2 ] || lanes=2
[ -n "${BDADMIN_LANES:-}" ] || [ "$lanes" -le 8 ] || lanes=8
spec="$build/lanes-run.json"
{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": ['
  for ((i = 0; i < lanes; i++)); do
    [ "$i" = 0 ] || printf ', '
    printf '{"id": "%d", "slots": 1}' "$i"
  done
  printf ']}]}\n'
} >"$spec"

. "$here/scripts/display.sh"
if [ -n "${BDADMIN_XVFB:-}" ]; then
  start_display
else
  start_free_display 97
  export BDADMIN_XVFB=$display_num
fi
trap 'end_lanes "$build"; end_display "$build/wineprefix"' EXIT

cd "$build"
ctest --output-on-failure --timeout 300 -j "$cpus" --resource-spec-file "$spec" "$@"
