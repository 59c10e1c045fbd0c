#!/usr/bin/env bash
# The gallery drawn under Xvfb with Mesa: background, a lit platform, a line of text and a filled bar
# are where the scene puts them.
set -euo pipefail
game=$1 source=$2 build=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Mesa's drivers keep a few allocations past exit; they are not ours to free.
export ASAN_OPTIONS=detect_leaks=0
xvfb-run -a -s "-screen 0 1080x1920x24" "$game" --scene gallery --size 1080x1920 --frames 40 \
    --screenshot "$dir/gallery.png" --profile-dir "$dir/profile" --data "$source/data" >"$dir/log" 2>&1 ||
    { cat "$dir/log"; exit 1; }
probe() { "$build/pngprobe" "$dir/gallery.png" "$@"; }
near() {  # near "r g b" R G B tolerance
    read -r r g b _ <<<"$1"
    local dr=$((r - $2)) dg=$((g - $3)) db=$((b - $4))
    ((${dr#-} <= $5 && ${dg#-} <= $5 && ${db#-} <= $5))
}
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1 ($3)"; fail=1; fi; }
bg=$(probe 132 593); mesh=$(probe 396 738); fill=$(probe 264 919); empty=$(probe 593 919)
text=$(probe 70 1090 480 1130)
check "background colour" 'near "$bg" 41 48 84 20' "$bg"
check "lit orange platform" 'read -r r g b _ <<<"$mesh"; ((r > 200 && g > 110 && g < 210 && b < 120))' "$mesh"
check "filled part of the bar is green" 'read -r r g b _ <<<"$fill"; ((g > 170 && r < 160 && b < 140))' "$fill"
check "empty part of the bar is dark" 'read -r r g b _ <<<"$empty"; ((g < 130))' "$empty"
check "a line of text" 'read -r _ _ _ share <<<"$text"; awk "BEGIN{exit !($share > 0.08)}"' "$text"
exit $fail
