#!/usr/bin/env bash
# The web build in a phone-sized headless Chromium: builds the emscripten version inside the build
# folder, serves it on the loopback address and plays it through touch (web/tests/browser.test.mjs).
set -euo pipefail
source=$2 build=$3
for tool in emcmake node chromium; do
  command -v "$tool" >/dev/null || { echo "web test: $tool is missing: run scripts/setup"; exit 1; }
done
[ -d "$source/web/node_modules/playwright-core" ] || { echo "web test: playwright-core is missing: run scripts/setup"; exit 1; }
"$source/web/build.sh" --build "$build/web" --dist "$build/web/dist"
RINGFALL_WEB_DIST="$build/web/dist" exec node --test --test-reporter=spec "$source/web/tests/browser.test.mjs"
