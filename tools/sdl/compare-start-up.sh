#!/usr/bin/env bash
# The headless run's start-up and whole 10,000-frame run with Debian's libSDL2 and with the one
# tools/sdl/build-lazy-sdl.sh built, in turns (the machine is shared, so rounds alternate and
# each line says the load), then the same runs one by one in alternation (steadier than whole
# rounds on a shared machine), perf stat of the one-frame run and the libraries it maps.
#
# Usage: tools/sdl/compare-start-up.sh [GAME [LAZY_LIB_DIR]]
# Env:   ROUNDS (default 3), RUNS per bench median (default 21), PAIRS of alternating runs
#        (default 61), PERF_RUNS (default 30)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(readlink -f "${1:-$here/../../build/puddle-panic}")"
lazy="$(readlink -f "${2:-/tmp/own-sdl/lazy/lib}")"
rounds="${ROUNDS:-3}"
export RUNS="${RUNS:-21}"
perf_runs="${PERF_RUNS:-30}"
pairs="${PAIRS:-61}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
one_frame=("$bin" --headless --scene PP_Panic --seed 1 --frames 1 --autoplay --data-dir "$data")

# Runs the rest of the line with Debian's libSDL2 (no LD_LIBRARY_PATH) or with ours.
with() {
  if [ "$1" = debian ]; then
    shift
    env -u LD_LIBRARY_PATH "$@"
  else
    shift
    env LD_LIBRARY_PATH="$lazy" "$@"
  fi
}

for variant in debian lazy; do
  echo "$variant: libSDL2 = $(with "$variant" ldd "$bin" | awk '$1 == "libSDL2-2.0.so.0" { print $3 }')," \
    "objects mapped = $(with "$variant" env LD_DEBUG=files "${one_frame[@]}" 2>&1 >/dev/null |
      grep -c 'generating link map')"
done
for round in $(seq "$rounds"); do
  for variant in debian lazy; do
    echo "round $round $variant (load $(cut -d' ' -f1-3 /proc/loadavg)):"
    with "$variant" "$here/../../bench/headless_fps.sh" "$bin" | sed 's/^/  /'
  done
done
# Wall milliseconds of one run of $2 frames, timed as bench/headless_fps.sh does.
wall() {
  rm -rf "${data:?}"/*
  local start end
  start=$(date +%s.%N)
  with "$1" "$bin" --headless --scene PP_Panic --seed 1 --frames "$2" --autoplay \
    --data-dir "$data" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", 1000 * (e - s) }'
}
for frames in 10000 1; do
  echo "$pairs alternating runs of $frames frames (load $(cut -d' ' -f1-3 /proc/loadavg)):"
  for _ in $(seq "$pairs"); do
    for variant in debian lazy; do echo "$variant $(wall "$variant" "$frames")"; done
  done | sort -k1,1 -k2,2n | awk '
    { t[$1, ++n[$1]] = $2 }
    END { for (v in n) printf "  %-6s q1 %.1f  median %.1f  q3 %.1f ms\n", v,
            t[v, int(n[v] / 4) + 1], t[v, int((n[v] + 1) / 2)], t[v, int(3 * n[v] / 4) + 1] }'
done
for variant in debian lazy; do
  echo "perf stat -r $perf_runs, $variant (load $(cut -d' ' -f1-3 /proc/loadavg)):"
  with "$variant" perf stat -r "$perf_runs" -e task-clock,page-faults,context-switches \
    "${one_frame[@]}" 2>&1 >/dev/null | grep -E 'task-clock|page-faults|elapsed|context' | sed 's/^/  /'
done
