#!/usr/bin/env bash
# Resident memory of the windowed game under the bot, beside the bare SDL window's, under a
# private Xvfb when no display is set. Prints the resident size every 10 seconds and the peak
# (VmHWM) of each. A second game binary (another build, say) runs alongside on a copy of the same
# data folder, for a before/after pair.
# Usage: bench/memory.sh [seconds, default 600] [game binary] [second game binary]
set -euo pipefail
seconds="${1:-600}"
build="$(realpath "$(dirname "$0")/../build")"
bin="$(realpath "${2:-$build/puddle-panic}")"
other="${3:+$(realpath "$3")}"
bare="$build/pp_bare_window"
# shellcheck source=bench/window.sh
source "$(dirname "$0")/window.sh"

# Follows one process: its resident size every 10 s, then its peak.
follow() {
  local name=$1 pid=$2 start=$SECONDS next=0 peak=0 kb
  while kill -0 "$pid" 2>/dev/null; do
    kb=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$kb" ] && [ "$kb" -gt "$peak" ] && peak=$kb
    if [ $((SECONDS - start)) -ge "$next" ]; then
      kb=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
      [ -n "$kb" ] && echo "$name ${next}s: resident $((kb / 1024)) MB"
      next=$((next + 10))
    fi
    sleep 0.5
  done
  wait "$pid" 2>/dev/null || true  # the bare window is not this subshell's child
  echo "$name: peak resident $((peak / 1024)) MB over ${seconds}s"
}

# Side by side, so all see the same machine. A game ends on SIGTERM between two frames.
"$bare" "$seconds" >/dev/null 2>&1 &
follow "bare window" $! > "$data/bare.log" &
followers=("$!")
if [ -n "$other" ]; then
  cp -a "$data" "$data.other"
  "$other" --autoplay --data-dir "$data.other" >/dev/null 2>&1 &
  second=$!
  (sleep "$seconds" && kill -TERM "$second" 2>/dev/null) &
  follow "second game" "$second" > "$data/other.log" &
  followers+=("$!")
fi
"$bin" --autoplay --data-dir "$data" >/dev/null 2>&1 &
game=$!
(sleep "$seconds" && kill -TERM "$game" 2>/dev/null) &
follow "game" "$game"
# Only the followers: a plain `wait` would wait for the private Xvfb too, forever.
wait "${followers[@]}"
[ -n "$other" ] && cat "$data/other.log" && rm -rf "$data.other"
cat "$data/bare.log"
