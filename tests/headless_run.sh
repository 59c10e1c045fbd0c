#!/usr/bin/env bash
# The game starts, runs 60 headless frames and exits cleanly, with a fresh profile folder.
set -euo pipefail
game=$1 source=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --frames 60 --profile-dir "$dir/profile" --data "$source/data"
"$game" --help | grep -q -- "--headless"
if "$game" --frames nope 2>/dev/null; then echo "a bad option must fail"; exit 1; fi
echo "headless run: ok"
