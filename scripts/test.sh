#!/usr/bin/env bash
# Builds everything and runs every test under Wine on a virtual display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${BDADMIN_BUILD:-$here/build}"
bash "$here/scripts/build.sh"

export BDADMIN_XVFB="${BDADMIN_XVFB:-97}"
. "$here/scripts/display.sh"
start_display
trap 'end_display "$build/wineprefix"' EXIT

cd "$build"
ctest --output-on-failure --timeout 300 -j "$(nproc)"
