#!/usr/bin/env bash
# Builds the browser page into build-web/ (puddle-panic.html, .js, .wasm, .data):
#   1. the libraries for the browser (tools/web/build-deps.sh; cached outside the checkout),
#      unless PP_WEB_DEPS already names their prefix;
#   2. a native build in build-web-host/ for what runs on this machine: the synthesised sounds
#      (the effects then packed losslessly into web-sounds/, see engine/audio/PackedSound.h)
#      and the sprite rasters;
#   3. the page's fonts (tools/web/fonts/make-fonts.py), since the browser has no fontconfig;
#   4. the emscripten build through the `web` preset.
# Prints the page's path as its last line. PP_JOBS sets the build's parallel jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${PP_JOBS:-4}

if ! command -v emcmake >/dev/null; then
    echo "build.sh: emscripten is not installed (apt-get install emscripten, or ./setup.sh)" >&2
    exit 1
fi

if [ -z "${PP_WEB_DEPS:-}" ]; then
    PP_WEB_DEPS=$(tools/web/build-deps.sh | tail -n 1)
fi
if [ ! -d "$PP_WEB_DEPS/lib" ]; then
    echo "build.sh: no libraries at '$PP_WEB_DEPS'" >&2
    exit 1
fi
export PP_WEB_DEPS

cmake -S . -B build-web-host -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web-host --target sounds rasters web-sounds -j "$jobs"

# Debian's python3 has fontTools; another python3 found first on PATH may not.
/usr/bin/python3 tools/web/fonts/make-fonts.py build-web-host/web-fonts >/dev/null

# emscripten's linker runs acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "$PWD/build-web/puddle-panic.html"
