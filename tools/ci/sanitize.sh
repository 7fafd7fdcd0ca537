#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer (clang, in
# build-asan/), runs the whole test suite, then lets the bot play GAMES games (default 200)
# headless from the first start on. The first sanitizer report ends the program that made it
# and fails the run; so does a leak, except the one named in lsan.supp. Clang rather than g++:
# g++ 12's build reports a `this` of the wrong type (and a stack read out of bounds) inside
# lambdas held in a std::function, in tests that clang's build and the release build pass.
# Usage: tools/ci/sanitize.sh [GAMES]
set -euo pipefail
cd "$(dirname "$0")/../.."
games="${1:-200}"
jobs="${PP_JOBS:-$(nproc)}"

if [ ! -f build-asan/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPP_SANITIZE=ON >/dev/null
fi
cmake --build build-asan -j"$jobs"

asan="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/ci/lsan.supp:print_suppressions=0"

# The suite draws text, so fontconfig starts: whole allocation stacks let the one suppression
# name its loader (see lsan.supp).
start=$(date +%s)
ASAN_OPTIONS="$asan:fast_unwind_on_malloc=0" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 300
echo "sanitizer suite: $(($(date +%s) - start)) s"

tmp=/dev/shm
[ -d "$tmp" ] && [ -w "$tmp" ] || tmp="${TMPDIR:-/tmp}"
data=$(mktemp -d "$tmp/pp-asan-soak-XXXXXX")
trap 'rm -rf "$data"' EXIT
log=build-asan/soak.log
start=$(date +%s)
status=0
# The game measures its labels headless too, so fontconfig starts here as well.
ASAN_OPTIONS="$asan:fast_unwind_on_malloc=0" timeout 600 build-asan/puddle-panic --headless --autoplay --seed 1 \
  --games "$games" --data-dir "$data" >"$log" 2>&1 || status=$?
ended=$(grep -c '^game [0-9]* ended' "$log" || true)
echo "sanitizer soak: $ended of $games games in $(($(date +%s) - start)) s, exit $status"
if [ "$status" -ne 0 ] || [ "$ended" -ne "$games" ] ||
  grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
  grep -m5 -E 'ERROR:|runtime error:|SUMMARY' "$log" || tail -5 "$log"
  echo "sanitizer soak failed: see $log"
  exit 1
fi
