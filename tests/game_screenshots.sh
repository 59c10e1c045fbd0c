#!/usr/bin/env bash
# Screenshots of the real game under Xvfb with Mesa, played by the bot: the menu, play at levels 1,
# 16 and 18 (a challenge level), a chain of four platforms with its points, the ball shattering, the
# death screen and the level-complete screen with its stars. The pictures stay in the build folder
# (screenshots/) for a person to look at; the checks below look for the widgets each screen must show
# where the layout puts them.
set -euo pipefail
game=$1 source=$2 build=$3
out="$build/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0  # Mesa's drivers keep a few allocations past exit

shot() {  # shot NAME ARGS...: one run of the game in its own profile folder
    local name=$1
    shift
    xvfb-run -a -s "-screen 0 1080x1920x24" "$game" --size 1080x1920 --data "$source/data" \
        --profile-dir "$work/$name" --screenshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1 ||
        { echo "FAILED: $name"; tail -5 "$work/$name.log"; return 1; }
}
shot menu --shot-when menu &
shot play-level1 --bot --shot-when play &
shot play-level16 --bot --level 16 --shot-when play &
shot play-level18 --bot --level 18 --shot-when play &
shot chain --bot --shot-when chain &
shot death-moment --bot die --level 3 --shot-when dying &
shot death --bot die --level 3 --shot-when dead &
shot level-complete --bot --level 2 --shot-when won &
fail=0
for job in $(jobs -p); do wait "$job" || fail=1; done
((fail == 0)) || exit 1

probe() { "$build/pngprobe" "$out/$1.png" "${@:2}"; }
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1 ($3)"; fail=1; fi; }
for name in play-level1 play-level16 play-level18; do
    score=$(probe "$name" 480 300 600 400)
    check "$name shows the score" 'read -r _ _ _ share <<<"$score"; awk "BEGIN{exit !($share > 0.15)}"' "$score"
done
start=$(probe menu 400 1690 680 1730)
check "menu shows tap to start" 'read -r _ _ _ share <<<"$start"; awk "BEGIN{exit !($share > 0.15)}"' "$start"
revive=$(probe death 500 900 580 940)
check "death screen shows the orange revive button" 'read -r r g b _ <<<"$revive"; ((r > 200 && b < 190))' "$revive"
next=$(probe level-complete 480 1490 600 1540)
check "level-complete screen shows the green continue button" 'read -r r g b _ <<<"$next"; ((g > r + 40))' "$next"
star=$(probe level-complete 530 500 550 520)
check "level-complete screen shows its middle star in gold" 'read -r r g b _ <<<"$star"; ((r > 200 && g > 150 && b < 120))' "$star"
echo "screenshots in $out"
exit $fail
