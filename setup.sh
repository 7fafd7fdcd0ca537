#!/usr/bin/env bash
# Installs what Puddle Panic needs on Debian 12 (idempotent), then configures and builds.
# Usage: ./setup.sh            install + build
#        ./setup.sh --install  install only
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  g++ cmake make ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev libunibreak-dev
  libbox2d-dev libopenal-dev nlohmann-json3-dev libsqlite3-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  # the online leaderboard's client: HTTPS and its request signatures
  libcpp-httplib-dev libssl-dev
  # the fuzzing and sanitizer builds (tools/ci/); llvm names the lines in their reports
  clang libclang-rt-14-dev llvm
  fonts-comfortaa fonts-noto-cjk
  librsvg2-bin help2man desktop-file-utils appstream dpkg-dev file
  # the windowed start-up and memory benchmarks (bench/)
  xvfb
  # the online leaderboard service (server/) and the Redis its tests start
  redis-server libhiredis-dev
  # the browser build (tools/web/), its fonts and its tests in a real browser (tests/web/)
  emscripten python3-fonttools fonttools chromium
)
# The browser tests' driver comes from npm; a node from elsewhere (nodesource) brings its own.
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
[ "${1:-}" = "--install" ] && exit 0

# Ninja compiles a target's files while the libraries below it still link; a build folder made
# earlier keeps the generator it was made with.
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
