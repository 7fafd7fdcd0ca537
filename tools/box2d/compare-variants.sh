#!/usr/bin/env bash
# Runs the play-frame benchmarks and the seeded autoplay runs of one build of the game against
# Debian's Box2D and against each variant tools/box2d/build-variants.sh built, by swapping the
# shared library under the same program (same soname and ABI; LD_LIBRARY_PATH, checked with ldd).
#
#   tools/box2d/compare-variants.sh [ROOT] [VARIANT...]
#
# ROUNDS (default 3) rounds of the benchmarks, the variants in turns within a round, each run
# with 5 repetitions; the table shows the range of the runs' medians. Then the autoplay with
# seeds 3, 7 and 11 over 20,000 frames, a fresh data folder each time, its log (the lines with
# timings taken out), saveFile.json, the leaderboard's scores (without the wall-clock time they
# were reported at) and every physics step's bodies (stephash.cpp) compared with Debian's. Outputs stay in
# ROOT/compare/.
set -euo pipefail

repo="$(cd "$(dirname "$0")/../.." && pwd)"
root="${1:-/tmp/own-box2d}"
shift || true
variants=(debian "$@")
[ $# -gt 0 ] || variants=(debian stock teleport teleport-notimer teleport-ndebug)
rounds="${ROUNDS:-3}"
bench="$repo/build/pp_bench"
game="$repo/build/puddle-panic"
out="$root/compare"
mkdir -p "$out"

libdir() { [ "$1" = debian ] && echo "" || echo "$root/$1/lib"; }
for v in "${variants[@]}"; do
  d=$(libdir "$v")
  want=$(realpath "${d:-/usr/lib/x86_64-linux-gnu}/libbox2d.so.2")
  for p in "$bench" "$game"; do
    got=$(realpath "$(LD_LIBRARY_PATH="$d" ldd "$p" | awk '/libbox2d/ { print $3 }')")
    [ "$got" = "$want" ] || { echo "compare: $p with $v loads $got, not $want" >&2; exit 1; }
  done
done

if [ "${SKIP_BENCH:-0}" != 1 ]; then
  for r in $(seq "$rounds"); do
    for v in "${variants[@]}"; do
      LD_LIBRARY_PATH="$(libdir "$v")" "$bench" --benchmark_filter='BM_PlayFrame|BM_BareBox2DStep' \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=json >"$out/bench-$v-$r.json" 2>/dev/null
      echo "compare: round $r $v done (load $(cut -d' ' -f1 /proc/loadavg))" >&2
    done
  done
fi
[ "${SKIP_BENCH:-0}" = 1 ] || python3 "$(dirname "$0")/summarise.py" "$out" "$rounds" "${variants[@]}"

[ "${SKIP_RUNS:-0}" = 1 ] && exit 0
# The autoplay's log, less the lines that carry timings, and its save.
# With stephash.so preloaded, also every step's bodies, bit for bit.
g++ -O2 -shared -fPIC "$(dirname "$0")/stephash.cpp" -o "$out/stephash.so" -ldl
for v in "${variants[@]}"; do
  for s in 3 7 11; do
    d="$out/data-$v-$s"
    rm -rf "$d" && mkdir -p "$d"
    STEPHASH="$out/steps-$v-$s.txt" LD_PRELOAD="$out/stephash.so" LD_LIBRARY_PATH="$(libdir "$v")" \
      "$game" --headless --autoplay --seed "$s" --frames 20000 --data-dir "$d" \
      >"$out/log-$v-$s.txt" 2>&1
    grep -vE '[0-9] ?(ms|µs)\b' "$out/log-$v-$s.txt" >"$out/log-$v-$s.cmp" || true
    sqlite3 "$d/leaderboard.sqlite" 'SELECT id, leaderboard, player, score FROM scores' \
      >"$out/scores-$v-$s.txt"
  done
done
for v in "${variants[@]}"; do
  [ "$v" = debian ] && continue
  for s in 3 7 11; do
    log=same save=same scores=same steps=same
    cmp -s "$out/log-debian-$s.cmp" "$out/log-$v-$s.cmp" || log=differs
    cmp -s "$out/data-debian-$s/saveFile.json" "$out/data-$v-$s/saveFile.json" || save=differs
    cmp -s "$out/scores-debian-$s.txt" "$out/scores-$v-$s.txt" || scores=differs
    if ! cmp -s "$out/steps-debian-$s.txt" "$out/steps-$v-$s.txt"; then
      steps="differ from step $(cmp "$out/steps-debian-$s.txt" "$out/steps-$v-$s.txt" | awk '{ print $NF }')"
    fi
    echo "compare: $v seed $s: log $log, saveFile.json $save, scores $scores," \
      "$(wc -l <"$out/steps-$v-$s.txt") steps $steps"
  done
done
