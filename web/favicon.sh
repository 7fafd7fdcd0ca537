#!/usr/bin/env bash
# Puts the page's icons beside the built page: the game's own icon as SVG (sharp at any size)
# and as PNGs for browsers and home screens that want a bitmap.
# Usage: web/favicon.sh OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: web/favicon.sh OUT_DIR}"
mkdir -p "$out"
cp "$here/assets/icon.svg" "$out/favicon.svg"
for size in 32 180; do
  rsvg-convert -w "$size" -h "$size" "$here/assets/icon.svg" -o "$out/favicon-$size.png"
done
