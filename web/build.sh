#!/usr/bin/env bash
# Builds the web version of the game with Debian's emscripten: web/dist/ gets the page, the script,
# the module and the packed data. Used by `scripts/play --web` and the browser test.
#   web/build.sh [--build DIR] [--dist DIR] [--debug]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/web" dist="$root/web/dist" type=Release
while (($#)); do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --dist) dist=$2; shift 2 ;;
    --debug) type=Debug; shift ;;
    *) echo "web/build.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
# emcc runs its JavaScript tools with node and needs Debian's node modules (acorn) on the path.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs=$(nproc); ((jobs > 6)) && jobs=6
if [ ! -f "$build/build.ninja" ] || ! grep -qs "RINGFALL_WEB_DIST:PATH=$dist\$" "$build/CMakeCache.txt" ||
   ! grep -qs "CMAKE_BUILD_TYPE:STRING=$type\$" "$build/CMakeCache.txt"; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DRINGFALL_WEB_DIST="$dist" >/dev/null
fi
cmake --build "$build" -j "$jobs"
