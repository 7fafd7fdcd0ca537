#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for SECONDS (default 60), all
# at once, over a scratch corpus seeded from fuzz/corpus/TARGET. Every input kept in
# fuzz/regressions/TARGET is replayed first. Any crash, sanitizer report, leak, timeout or
# out-of-memory fails the run; the input that did it is left in build-fuzz/findings/.
# Usage: tools/ci/fuzz.sh [SECONDS] [TARGET...]   (targets: save script)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(save script)
jobs="${PP_JOBS:-$(nproc)}"

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPP_FUZZ=ON >/dev/null
fi
names=()
for t in "${targets[@]}"; do names+=("pp_fuzz_$t"); done
cmake --build build-fuzz -j"$jobs" --target "${names[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
findings=build-fuzz/findings
mkdir -p "$findings"
failed=0

for t in "${targets[@]}"; do
  seeds=(fuzz/regressions/"$t"/*)
  if [ -e "${seeds[0]}" ]; then
    echo "fuzz $t: replaying ${#seeds[@]} regression inputs"
    if ! build-fuzz/pp_fuzz_"$t" -timeout=10 "${seeds[@]}" >build-fuzz/replay-"$t".log 2>&1; then
      echo "fuzz $t: a regression input fails again; see build-fuzz/replay-$t.log"
      failed=1
    fi
  fi
done

pids=()
for t in "${targets[@]}"; do
  run=build-fuzz/runs/"$t"
  rm -rf "$run"
  mkdir -p "$run/corpus"
  # New inputs go to the scratch corpus (the first folder); the seeds are only read.
  timeout $((seconds + 120)) build-fuzz/pp_fuzz_"$t" -max_total_time="$seconds" -timeout=10 \
    -max_len=16384 -dict=fuzz/"$t".dict -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" "$run/corpus" fuzz/corpus/"$t" >"$run/log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  log=build-fuzz/runs/"$t"/log
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz $t: ${runs:-?} inputs in ${seconds} s (${rate:-?} a second), exit $status"
  if [ "$status" -ne 0 ]; then
    grep -m1 -E "ERROR:|runtime error|SUMMARY" "$log" || tail -5 "$log"
    echo "fuzz $t: finding kept in $findings/ (log: $log)"
    failed=1
  fi
done
exit "$failed"
