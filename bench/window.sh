# Sourced by the windowed benchmarks once `bin` is set: a scratch data folder, a private Xvfb
# when no display is set (both cleaned up at exit), no sound card, and a returning player (the
# language page chosen once, headless).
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
"$bin" --headless --autoplay --frames 300 --data-dir "$data" >/dev/null 2>&1
