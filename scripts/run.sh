#!/usr/bin/env bash
# Builds the tool and starts it under Wine with the stand-in 1C client and COM connector on
# a demo infobase. With no display it starts a virtual one and saves screenshots instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${BDADMIN_BUILD:-$here/build}"
bash "$here/scripts/build.sh"

demo="$build/demo"
base="$demo/Демо база"
archive="$demo/Архив"
winpath() { printf 'Z:%s' "$1" | sed 's#/#\\#g'; }
export BDADMIN_WINEPREFIX="$build/wineprefix-run"
run="$build/wine-run.sh"
# What this command starts, it ends: the prefix's Wine programs (its server, services and
# desktop stay up otherwise, after the window is closed too) and the virtual display.
. "$here/scripts/display.sh"
if [ -n "${DISPLAY:-}" ]; then
  export BDADMIN_USE_DISPLAY=1
else
  export BDADMIN_XVFB="${BDADMIN_XVFB:-96}"
  start_display
fi
trap 'end_display "$BDADMIN_WINEPREFIX"' EXIT

mkdir -p "$demo" "$archive"
[ -f "$base/1Cv8.1CD" ] || "$run" "$build/standins/mkinfobase.exe" "$(winpath "$base")" >/dev/null
printf '[Client]\r\nClientExe=%s\r\n' "$(winpath "$build/standins/1cv8.exe")" >"$build/bin/bdadmin81.ini"
"$run" regsvr32 /s "$(winpath "$build/standins/comcntr.dll")" >/dev/null 2>&1 || true

echo "Demo infobase: $base"
echo "Users: Администратор / \"Пароль 1\", Бухгалтер / buh\"2, Кладовщик / (empty)"
if [ -n "${DISPLAY:-}" ]; then
  "$run" "$build/bin/bdadmin81.exe"
  exit
fi

# No display: the acceptance suite's picture-taking runs show the windows on a virtual one.
out="$here/out"
mkdir -p "$out"
rm -f "$out"/*.bmp
E2E_SCREENSHOTS="$(winpath "$out")" "$run" "$build/tests/e2e/e2e_tests.exe" \
  --gtest_filter='Shell.FirstStateRightAfterStart:Selection.RoadOfADumpUpToTheArchiveFolder:*Alert*' >/dev/null || true
for f in "$out"/*.bmp; do [ -f "$f" ] && convert "$f" "${f%.bmp}.png" && rm -f "$f"; done
echo "No display: screenshots saved instead of a window:"
ls -1 "$out"/*.png
