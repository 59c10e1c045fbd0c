#!/usr/bin/env bash
# The renderer on Mesa's software GL under Xvfb: the pixel tests of test_render, and the game's own
# --screenshot at the portrait phone size. Mesa's driver keeps a little memory until exit, which the
# leak checker would report as ours, so leak checking is off for the game's runs (test_render checks
# for leaks itself before it opens GL).
set -euo pipefail
game=$1 build=$3
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup installs it)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
xvfb() { xvfb-run -a -s "-screen 0 1080x1920x24" "$@"; }

RINGFALL_REQUIRE_GL=1 xvfb "$build/test_render" --gtest_filter='Gl.*' --gtest_brief=1
export ASAN_OPTIONS=detect_leaks=0

xvfb "$game" --size 1080x1920 --frames 3 --screenshot "$dir/shot.png" --profile-dir "$dir/profile" 2>"$dir/log" ||
    { cat "$dir/log"; echo "the screenshot run failed"; exit 1; }
grep -q "GL ES\|OpenGL ES" "$dir/log" || { cat "$dir/log"; echo "no GL ES context was reported"; exit 1; }
RINGFALL_SCREENSHOT="$dir/shot.png" RINGFALL_SCREENSHOT_SIZE=1080x1920 \
    "$build/test_render" --gtest_filter='ScreenshotFile.*' --gtest_brief=1

# Without graphics there is no picture: the run must say so and fail.
if "$game" --headless --frames 1 --screenshot "$dir/none.png" --profile-dir "$dir/profile" 2>/dev/null; then
    echo "a headless --screenshot must fail"
    exit 1
fi
echo "render on GL: ok"
