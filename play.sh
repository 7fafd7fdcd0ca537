#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the
# game (try --help).
#   ./play.sh --web   builds the browser page instead and serves it on 127.0.0.1 (PP_WEB_PORT,
#                     default 8000 or the next free port), printing the address
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  ./setup.sh --install
  page=$(tools/web/build.sh | tail -n 1)
  port=$(/usr/bin/python3 - "${PP_WEB_PORT:-8000}" <<'PY'
import socket, sys
port = int(sys.argv[1])
for p in range(port, port + 100):
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", p))
        except OSError:
            continue
        print(p)
        break
PY
)
  echo "Puddle Panic in the browser: http://127.0.0.1:$port/$(basename "$page")"
  # Debian's python3 knows .wasm's type; browsers compile it only when served as application/wasm.
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$(dirname "$page")"
fi
./setup.sh
exec ./build/puddle-panic "$@"
