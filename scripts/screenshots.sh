#!/usr/bin/env bash
# Pictures of the tool, on a virtual display, whether or not this machine has a display of its own:
#  - the guide's pictures in docs/images/ (the main window, the authorization window, the alert,
#    the /set-password window, the settings error box), each cut to its window, from a round on a
#    demo base in the prefix's drive C: through the stand-in client and connector and from the
#    program put into C:\Tools\bdadmin81; they go into the release zip, so they are made, not drawn;
#  - the whole-desktop pictures of some acceptance tests in out/ (scripts/run.sh), unless run
#    with --guide.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${BDADMIN_BUILD:-$here/build}"
if [ "${1:-}" = --guide ]; then bash "$here/scripts/build.sh"; else env -u DISPLAY bash "$here/scripts/run.sh"; fi

# A prefix of its own: its drive C: holds only the demo base and archive, under plain names.
export BDADMIN_WINEPREFIX="$build/wineprefix-pictures"
export BDADMIN_XVFB="${BDADMIN_XVFB:-96}"
unset DISPLAY BDADMIN_USE_DISPLAY
. "$here/scripts/display.sh"
start_display
trap 'end_display "$BDADMIN_WINEPREFIX"' EXIT
run="$build/wine-run.sh"
winpath() { printf 'Z:%s' "$1" | sed 's#/#\\#g'; }
cmake --build "$build" --target guide_pictures >/dev/null

base='C:\Базы 1С\Бухгалтерия'
archive='C:\Архив 1С\Бухгалтерия'
drive_c="$BDADMIN_WINEPREFIX/drive_c"
"$run" regsvr32 /s "$(winpath "$build/standins/comcntr.dll")" >/dev/null 2>&1
# A fresh base and archive each time: the pictures show one round, not the ones before it.
rm -rf "$drive_c/Базы 1С" "$drive_c/Архив 1С" "$drive_c/Tools"
mkdir -p "$drive_c/Базы 1С" "$drive_c/Архив 1С/Бухгалтерия"
"$run" "$build/standins/mkinfobase.exe" "$base" >/dev/null

pictures="$build/pictures"
rm -rf "$pictures"
mkdir -p "$pictures"
if ! GUIDE_BASE="$base" GUIDE_ARCHIVE="$archive" E2E_SCREENSHOTS="$(winpath "$pictures")" \
    "$run" "$build/tests/package/guide_pictures.exe" >"$pictures/run.txt" 2>&1; then
  cat "$pictures/run.txt" >&2
  echo "The guide's pictures were not taken." >&2
  exit 1
fi

images="$here/docs/images"
mkdir -p "$images"
for name in главное-окно авторизация оповещение пароль ошибка-настроек; do
  # No time stamps inside: a picture whose pixels stay the same stays the same file.
  convert "$pictures/$name.bmp" -strip -define png:exclude-chunks=date,time "$images/$name.png"
done
echo "The guide's pictures:"
ls -1 "$images"/*.png
