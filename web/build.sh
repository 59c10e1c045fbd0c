#!/usr/bin/env bash
# Builds the web version of the game with Debian's emscripten: web/dist/ gets the page, the service
# worker, the manifest with the game's icons, and the script, module and packed data under names
# that carry their content's hash. Used by `scripts/play --web` and the browser test.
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
if [ ! -f "$build/build.ninja" ] || ! grep -qs "CMAKE_BUILD_TYPE:STRING=$type\$" "$build/CMakeCache.txt"; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
fi
cmake --build "$build" -j "$jobs"

# The home-screen icons come from the game's own icon painter, built for this machine.
icongen="$build/host/icongen"
sources=("$root/tools/icongen.cpp" "$root"/src/art/{IconArt,SkinLooks}.{cpp,h} "$root"/src/art/icons/*.h)
stale=0
[ -x "$icongen" ] && [ -f "$build/host/icons/app-512.png" ] || stale=1
for s in "${sources[@]}"; do [ "$s" -nt "$icongen" ] && stale=1; done
if ((stale)); then
  mkdir -p "$build/host"
  "${CXX:-c++}" -std=c++20 -O2 -I"$root/src" -isystem /usr/include/stb "$root/tools/icongen.cpp" \
    "$root/src/art/IconArt.cpp" "$root/src/art/SkinLooks.cpp" -o "$icongen"
  "$icongen" --app "$build/host/icons"
fi
node "$root/web/package.mjs" --module "$build/module" --icons "$build/host/icons" --dist "$dist"
