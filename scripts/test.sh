#!/usr/bin/env bash
# Builds everything and runs every test under Wine on a virtual display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${BDADMIN_BUILD:-$here/build}"
bash "$here/scripts/build.sh"

export BDADMIN_XVFB="${BDADMIN_XVFB:-97}"
cleanup() {
  WINEPREFIX="$build/wineprefix" wineserver -k >/dev/null 2>&1 || true
  pid=$(tr -d ' ' 2>/dev/null <"/tmp/.X$BDADMIN_XVFB-lock" || true)
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
}
trap cleanup EXIT

cd "$build"
ctest --output-on-failure --timeout 300 -j "$(nproc)"
