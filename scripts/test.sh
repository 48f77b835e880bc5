#!/usr/bin/env bash
# Builds everything and runs every test under Wine on a virtual display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${BDADMIN_BUILD:-$here/build}"
bash "$here/scripts/build.sh"

export BDADMIN_XVFB="${BDADMIN_XVFB:-97}"
display=":$BDADMIN_XVFB"
xvfb_pid=""
# Our own virtual display, unless a live server holds that one already (then it is not ours to end).
owner=$(tr -d ' ' 2>/dev/null <"/tmp/.X$BDADMIN_XVFB-lock" || true)
if [ -z "$owner" ] || ! kill -0 "$owner" 2>/dev/null; then
  rm -f "/tmp/.X$BDADMIN_XVFB-lock" "/tmp/.X11-unix/X$BDADMIN_XVFB"
  setsid Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -S "/tmp/.X11-unix/X$BDADMIN_XVFB" ] && break; sleep 0.05; done
fi
cleanup() {
  WINEPREFIX="$build/wineprefix" wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

cd "$build"
ctest --output-on-failure --timeout 300 -j "$(nproc)"
