#!/usr/bin/env bash
# The windowed game's start-up time and peak memory (under a private Xvfb when no display is
# set). 1: exec to the splash's first presented frame (`--frames 1` quits right after it, so the
# figure includes the shutdown too: an upper bound). 2: peak resident memory over a minute of
# the bot walking splash, menu, games and back.
set -euo pipefail
bin="$(realpath "${1:-$(dirname "$0")/../build/puddle-panic}")"
data=$(mktemp -d)
xvfb=""
cleanup() { rm -rf "$data"; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display=":$((150 + RANDOM % 40))"
  Xvfb "$display" -screen 0 1080x1920x24 >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY="$display"
  sleep 1
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# A returning player: the language page is chosen once, headless.
"$bin" --headless --autoplay --frames 300 --data-dir "$data" >/dev/null 2>&1

times=()
for _ in 1 2 3 4 5 6 7; do
  start=$(date +%s%N)
  "$bin" --frames 1 --data-dir "$data" >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p)
echo "exec to the splash's first frame (and quit): median ${median} ms of ${times[*]}"

"$bin" --autoplay --frames 3600 --data-dir "$data" >/dev/null 2>&1 &
pid=$!
peak=0
while kill -0 "$pid" 2>/dev/null; do
  kb=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  [ -n "$kb" ] && [ "$kb" -gt "$peak" ] && peak=$kb
  sleep 0.2
done
wait "$pid" || true
echo "peak resident memory over 3600 windowed frames of the bot: $((peak / 1024)) MB"
