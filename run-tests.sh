#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (CTest over GoogleTest).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
