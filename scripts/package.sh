#!/usr/bin/env bash
# Builds the Release program and writes the release zip dist/bdadmin81-<version>-win32.zip
# (CPack's package target; the version comes from project() in CMakeLists.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${BDADMIN_BUILD:-$here/build}"
bash "$here/scripts/build.sh"

# CPack stores the Cyrillic names as UTF-8, and marks them so for Windows, only in a UTF-8
# locale; in the C locale it cannot read them at all.
LC_ALL=C.UTF-8 cmake --build "$build" --target package >/dev/null
zip="$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake").zip"
[ -f "$build/$zip" ] || { echo "no $build/$zip" >&2; exit 1; }
mkdir -p "$here/dist"
cp -f "$build/$zip" "$here/dist/$zip"
echo "$here/dist/$zip"
