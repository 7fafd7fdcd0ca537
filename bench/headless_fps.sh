#!/usr/bin/env bash
# Frames per second of the headless game over 10,000 frames of autoplay (no drawing).
set -euo pipefail
bin="${1:-$(dirname "$0")/../build/puddle-panic}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
start=$(date +%s.%N)
"$bin" --headless --scene PP_Panic --seed 1 --frames 10000 --autoplay --data-dir "$data" >/dev/null 2>&1
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { t = e - s; printf "10000 frames in %.3f s: %.0f frames per second\n", t, 10000 / t }'
