#!/usr/bin/env bash
# The windowed game's start-up beside the bare SDL window's (bench/bare_window.cpp), under a
# private Xvfb when no display is set: exec to the first presented frame and quit (`--frames 1`
# quits right after it, so both figures include the shutdown too), taken in turns so both see the
# same machine; medians of 15 runs each. For memory over a long run see bench/memory.sh.
# Usage: bench/startup.sh [game binary]
set -euo pipefail
build="$(realpath "$(dirname "$0")/../build")"
bin="$(realpath "${1:-$build/puddle-panic}")"
bare="$build/pp_bare_window"
# shellcheck source=bench/window.sh
source "$(dirname "$0")/window.sh"

ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
game=() floor=()
for _ in $(seq 15); do
  floor+=("$(ms "$bare")")
  game+=("$(ms "$bin" --frames 1 --data-dir "$data")")
done
g=$(median "${game[@]}") f=$(median "${floor[@]}")
echo "exec to the first frame presented (and quit), median of 15:"
echo "  game ${g} ms (${game[*]})"
echo "  bare SDL + GL window ${f} ms (${floor[*]})"
echo "  difference $((g - f)) ms"
