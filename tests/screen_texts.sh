#!/usr/bin/env bash
# Every screen of the game in each of the nine languages, photographed under Xvfb with Mesa: each run
# opens one screen through the game's debug screen options and checks the texts it shows (none may
# fail to fit its box, show a localization key, or read English where the language has its own words).
# The pictures stay in the build folder (screenshots/texts/LANG/SCREEN.png) for a person to look at.
set -euo pipefail
export ASAN_OPTIONS=detect_leaks=0  # Mesa's drivers keep a few allocations past exit

# One run: LANG NAME FRAMES [ARGS...]. The runs share one X server and call this script again with
# --one GAME SOURCE OUT WORK before them.
run() {
    local lang=$1 name=$2 frames=$3
    shift 3
    mkdir -p "$out/$lang"
    # Only the last two frames are drawn: the others run the same, quicker.
    if "$game" --size 540x960 --data "$source/data" --lang "$lang" --seed 7 --profile-dir "$work/$lang-$name" \
        --frames "$frames" --draw-last 2 --screenshot "$out/$lang/$name.png" --check-texts "$@" \
        >"$work/$lang-$name.log" 2>&1; then
        echo "ok: $lang $name"
    else
        echo "FAILED: $lang $name"
        grep '^text: ' "$work/$lang-$name.log" || tail -5 "$work/$lang-$name.log"
        return 1
    fi
}

if [[ ${1:-} == --one ]]; then
    game=$2 source=$3 out=$4 work=$5
    shift 5
    run "$@"
    exit
fi

game=$1 source=$2 build=$3
out="$build/screenshots/texts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# NAME FRAMES ARGS: the boxes open on the third frame and settle; a run dies or wins at frame 60, a
# hell stage (which opens with the camera's move) at frame 120; the death screen's plain restart
# comes a second after the screen.
screens=(
    "menu 80"
    "settings 40 screen=settings" "message 40 screen=message" "hell-box 40 screen=hell"
    "ads 40 screen=ads" "skins 40 screen=skins" "skin-show 40 screen=skinshow"
    "hell-stages 40 screen=hellstages" "daily 40 screen=daily" "revive-prompt 40 screen=revive"
    "skin-chance 40 screen=skinchance"
    "shop-gifts 40 shop=gifts" "shop-stamina 40 shop=stamina" "shop-revive 40 shop=revive"
    "shop-noads 40 shop=noads" "shop-all 40 shop=all" "shop-skins 40 shop=skins"
    "trade-stamina 40 shop=trade0" "trade-coins 40 shop=trade1" "trade-revive 40 shop=trade2"
    "offer 40 shop=offer"
    "play 130 screen=play" "death 190 screen=death" "revive-guide 190 screen=reviveguide"
    "complete 130 screen=complete"
    "hell-play 190 screen=hellplay" "hell-death 260 screen=helldeath" "hell-complete 260 screen=hellcomplete"
    "leaderboard 40 screen=leaderboard" "ad-card 130 screen=adcard"
)
langs=(en de it es pt ja zh fr ru)

jobs=()
for lang in "${langs[@]}"; do
    for s in "${screens[@]}"; do jobs+=("$lang $s"); done
done
fail=0
# One X server for every run.
printf '%s\n' "${jobs[@]}" |
    xvfb-run -a -s "-screen 0 1080x1920x24" xargs -P 8 -L 1 bash "$0" --one "$game" "$source" "$out" "$work" || fail=1
echo "screenshots in $out"
exit $fail
