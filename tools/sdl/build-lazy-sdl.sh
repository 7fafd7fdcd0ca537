#!/usr/bin/env bash
# Builds Debian's own SDL2 source natively as libSDL2-2.0.so.0 with Debian's configure flags and
# compiler flags, but with SDL loading its video and audio backends (X11, Wayland, libdecor,
# KMS/DRM, PulseAudio, ALSA, libsamplerate) itself when a backend starts, instead of linking them.
# A headless run never starts one, so the dynamic loader never maps those ~50 libraries.
# For measuring start-up only: the game's default build keeps Debian's libSDL2.
#
# Usage: tools/sdl/build-lazy-sdl.sh [PREFIX]     (default /tmp/own-sdl/lazy)
#        run the game with LD_LIBRARY_PATH=PREFIX/lib
# Env:   SDL_DSC   Debian's source package (default the browser build's cached one)
#        JOBS      parallel compile jobs (default 4: the machine is shared)
set -euo pipefail
prefix="$(readlink -m "${1:-/tmp/own-sdl/lazy}")"
dsc="${SDL_DSC:-$HOME/.cache/puddle-panic/web-deps/sources/libsdl2_2.26.5+dfsg-1.dsc}"
jobs="${JOBS:-4}"
work="$prefix.work"

rm -rf "$work" "$prefix"
mkdir -p "$work"
dpkg-source -x "$dsc" "$work/src" >/dev/null
mkdir -p "$work/build"
cd "$work/build"

# Debian's flags from debian/rules, with every *-shared option it switches off switched on.
flags=(
  --disable-arts --disable-directx --disable-esd --disable-fusionsound --disable-jack
  --disable-joystick-mfi --disable-nas --disable-render-d3d --disable-rpath
  --disable-video-cocoa --disable-video-directfb --disable-video-metal
  --disable-video-opengles1 --disable-video-rpi --disable-video-vivante --disable-wasapi
  --disable-xinput
  --enable-alsa --enable-dbus --enable-fcitx --enable-hidapi --enable-hidapi-joystick
  --enable-ibus --enable-libsamplerate --enable-pulseaudio --enable-sdl2-config --enable-sndio
  --enable-video-kmsdrm --enable-video-opengl --enable-video-opengles --enable-video-opengles2
  --enable-video-x11
  --enable-libdecor --enable-libudev --enable-pipewire --enable-video-vulkan
  --enable-video-wayland
  --enable-alsa-shared --enable-kmsdrm-shared --enable-libsamplerate-shared
  --enable-pulseaudio-shared --enable-wayland-shared --enable-x11-shared
  --enable-libdecor-shared --enable-pipewire-shared --enable-sndio-shared
  "--enable-vendor-info=Debian 2.26.5+dfsg-1 (run-time loaded backends)"
  ac_cv_header_libunwind_h=no
)
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow dpkg-buildflags --export=sh)"
"$work/src/configure" --prefix="$prefix" "${flags[@]}" >configure.log 2>&1 ||
  { tail -n 30 configure.log >&2; exit 1; }
make -j"$jobs" >make.log 2>&1 || { tail -n 30 make.log >&2; exit 1; }
make install >install.log 2>&1 || { tail -n 30 install.log >&2; exit 1; }
sed -n '/^SDL2 Configure Summary/,$p' configure.log
echo "DT_NEEDED of $prefix/lib/libSDL2-2.0.so.0:"
readelf -d "$prefix/lib/libSDL2-2.0.so.0" | awk '/NEEDED/ { print "  " $NF }'
echo "ldd: $(ldd "$prefix/lib/libSDL2-2.0.so.0" | wc -l) entries"
