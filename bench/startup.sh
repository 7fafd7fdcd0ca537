#!/usr/bin/env bash
# The windowed game's start-up beside the bare SDL window's (bench/bare_window.cpp), under a
# private Xvfb when no display is set, taken in turns so all see the same machine; medians of
# RUNS runs each (15 unless set). Two figures per program, from the same runs:
#   first frame: exec to the return of the first SDL_RenderPresent (build/pp_first_present.so is
#                preloaded into every program and notes the clock there);
#   and quit:    exec to exit (`--frames 1` quits right after the first frame), shutdown included.
# A second game binary (another build, say) is run in the same turns, for a before/after pair.
# For memory over a long run see bench/memory.sh.
# Usage: bench/startup.sh [game binary] [second game binary]
set -euo pipefail
build="$(realpath "$(dirname "$0")/../build")"
bin="$(realpath "${1:-$build/puddle-panic}")"
other="${2:+$(realpath "$2")}"
bare="$build/pp_bare_window"
shim="$build/pp_first_present.so"
runs="${RUNS:-15}"
# shellcheck source=bench/window.sh
source "$(dirname "$0")/window.sh"

# One run: prints "first-frame-ms exit-ms".
run() {
  local start end shown
  rm -f "$data/shown"
  start=$(date +%s%N)
  PP_FIRST_PRESENT="$data/shown" LD_PRELOAD="$shim" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  shown=$(head -n 1 "$data/shown" 2>/dev/null || echo "$start")
  echo "$(((shown - start) / 1000000)) $(((end - start) / 1000000))"
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
declare -A first quit
names=(bare game)
[ -n "$other" ] && names+=(other)
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do
    case $name in
      bare) read -r f q < <(run "$bare") ;;
      game) read -r f q < <(run "$bin" --frames 1 --data-dir "$data") ;;
      other) read -r f q < <(run "$other" --frames 1 --data-dir "$data") ;;
    esac
    first[$name]+="$f " quit[$name]+="$q "
  done
done
# shellcheck disable=SC2086
fb=$(median ${first[bare]}) qb=$(median ${quit[bare]})
echo "exec to the first frame presented / to exit after it, medians of $runs, in turns:"
for name in "${names[@]}"; do
  # shellcheck disable=SC2086
  f=$(median ${first[$name]}) q=$(median ${quit[$name]})
  label=$name
  [ "$name" = game ] && label="game ($bin)"
  [ "$name" = other ] && label="game ($other)"
  printf '  %-40s first frame %4d ms (%+d)   and quit %4d ms (%+d)\n' "$label" "$f" $((f - fb)) \
    "$q" $((q - qb))
  echo "    first frame: ${first[$name]}"
done
