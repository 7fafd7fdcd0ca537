#!/usr/bin/env bash
# Installs what is missing, builds, checks the formatting, and runs every test (CTest over
# GoogleTest).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --build build --target format-check
ctest --test-dir build --output-on-failure -j"$(nproc)"
