#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the
# game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
exec ./build/puddle-panic "$@"
