#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (incremental).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build="${BDADMIN_BUILD:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-i686.cmake" \
    -DBDADMIN_DEPS_PREFIX="$here/.deps" >/dev/null
fi
cmake --build "$build"
