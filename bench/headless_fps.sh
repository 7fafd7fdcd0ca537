#!/usr/bin/env bash
# Speed of the headless game over 10,000 frames of autoplay (no drawing), as a multiple of real
# time, the median of several runs; beside it the same run of one frame (exec, start-up, one
# frame and quit), so the frames' own share shows apart from the start-up's.
set -euo pipefail
bin="${1:-$(dirname "$0")/../build/puddle-panic}"
runs="${RUNS:-11}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Median wall seconds of `runs` runs of the game for $1 frames.
median() {
    for _ in $(seq "$runs"); do
        rm -rf "$data"/*
        local start end
        start=$(date +%s.%N)
        "$bin" --headless --scene PP_Panic --seed 1 --frames "$1" --autoplay --data-dir "$data" \
            >/dev/null 2>&1
        end=$(date +%s.%N)
        awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
    done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}
whole=$(median 10000)
one=$(median 1)
awk -v t="$whole" -v o="$one" 'BEGIN {
    printf "10000 frames in %.3f s (median): %.0f frames per second, %.0fx real time\n", t, 10000 / t, 10000 / 60 / t
    printf "one frame, start-up and quit: %.3f s; the frames alone: %.0fx real time\n", o, 10000 / 60 / (t - o)
}'
