#!/usr/bin/env bash
# The release game headless with the bot over GAMES games (default 3000) from the first start
# on: prints the resident memory at game 20 and at the last, and fails if it grew by more than
# MARGIN_KB (default 1024). Uses build/puddle-panic as ./setup.sh builds it.
# Usage: tools/ci/memory-soak.sh [GAMES] [MARGIN_KB]
set -euo pipefail
cd "$(dirname "$0")/../.."
games="${1:-3000}"
margin="${2:-1024}"
bin=build/puddle-panic
[ -x "$bin" ] || {
  echo "memory soak: $bin is missing; run ./setup.sh first"
  exit 1
}

# The data folder in memory where there is one: the game saves after every game.
tmp=/dev/shm
[ -d "$tmp" ] && [ -w "$tmp" ] || tmp="${TMPDIR:-/tmp}"
data=$(mktemp -d "$tmp/pp-memory-soak-XXXXXX")
trap 'rm -rf "$data"' EXIT
log=build/memory-soak.log
start=$(date +%s)
status=0
timeout 900 "$bin" --headless --autoplay --seed 1 --games "$games" --data-dir "$data" \
  >"$log" 2>&1 || status=$?
kb() { sed -n "s/^game $1 ended at frame [0-9]*, resident memory \([0-9]*\) kB$/\1/p" "$log"; }
early=$(kb 20)
last=$(kb "$games")
if [ "$status" -ne 0 ] || [ -z "$early" ] || [ -z "$last" ]; then
  echo "memory soak: the run did not reach game $games (exit $status); see $log"
  exit 1
fi
echo "memory soak: $games games in $(($(date +%s) - start)) s; resident at game 20:" \
  "$((early / 1024)) MB ($early kB), at game $games: $((last / 1024)) MB ($last kB)"
if [ $((last - early)) -gt "$margin" ]; then
  echo "memory soak: resident memory grew by $((last - early)) kB (more than $margin kB)"
  exit 1
fi
