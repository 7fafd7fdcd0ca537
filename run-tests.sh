#!/usr/bin/env bash
# Installs what is missing, builds, checks the formatting, and runs every test (CTest over
# GoogleTest) and the browser build's tests in chromium, then the longer checks of tools/ci/: the release game's memory over 3000 games,
# a minute of each fuzz target, and the sanitizer build's suite and 200 games.
# Usage: ./run-tests.sh [--quick]   (--quick: stop after the test suite)
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --build build --target format-check
ctest --test-dir build --output-on-failure -j"$(nproc)"
tools/web/browser-tests.sh
[ "${1:-}" = "--quick" ] && exit 0
tools/ci/memory-soak.sh 3000
tools/ci/fuzz.sh 60
tools/ci/sanitize.sh 200
