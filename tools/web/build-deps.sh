#!/usr/bin/env bash
# Builds the libraries the browser build links, with Debian's emscripten, from Debian's own
# source packages, into a cached prefix (include/, lib/*.a, lib/pkgconfig, lib/cmake).
# Emscripten's ports would download their sources at link time, which these machines cannot do.
#
# Usage: tools/web/build-deps.sh        prints the prefix as its last line
# Env:   PP_WEB_DEPS_DIR  where prefixes are kept (default ~/.cache/puddle-panic/web-deps)
#        PP_WEB_DEPS_JOBS parallel compile jobs (default 4: the machine is shared)
#
# The system's apt configuration and lists are left alone: the sources come through a private
# deb-src list with its own state folder.
set -euo pipefail

script="$(readlink -f "${BASH_SOURCE[0]}")"
jobs="${PP_WEB_DEPS_JOBS:-4}"
root="${PP_WEB_DEPS_DIR:-$HOME/.cache/puddle-panic/web-deps}"

# Debian source package = version used. libunibreak: bookworm's 1.1 is gone from the mirror,
# trixie's 6.1 has the same line-break API (set_linebreaks_utf8, init_linebreak).
sdl2_v=2.26.5+dfsg-1
image_v=2.6.3+dfsg-1
ttf_v=2.20.1+dfsg-2
freetype_v=2.12.1+dfsg-5+deb12u4
box2d_v=2.4.1-3
sqlite_v=3.40.1-2+deb12u2
zlib_v=1:1.2.13.dfsg-1
unibreak_v=6.1

versions="sdl2-2.26.5_image-2.6.3_ttf-2.20.1_ft-2.12.1_box2d-2.4.1_sqlite-3.40.1_z-1.2.13_ub-6.1"
key="${versions}-$(sha256sum "$script" | cut -c1-10)"
prefix="$root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

for tool in emcc emcmake emconfigure emar dpkg-source apt-get tclsh gcc make cmake ninja; do
  command -v "$tool" >/dev/null || { echo "build-deps: $tool is missing" >&2; exit 1; }
done

work="$root/.work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"/{include,lib/pkgconfig}
log="$work/log"
mkdir -p "$log"
say() { echo "build-deps: $*" >&2; }
# Each step's output goes to its own log; a failing step shows its tail.
run() {
  local name="$1"
  shift
  if ! "$@" >"$log/$name.log" 2>&1; then
    say "$name failed, last lines of $log/$name.log:"
    tail -n 40 "$log/$name.log" >&2
    exit 1
  fi
}

# --- sources -------------------------------------------------------------------------------
srcroot="$root/sources"  # downloaded archives, kept between keys
apt="$root/.apt"
mkdir -p "$srcroot" "$apt"/{etc/sources.list.d,etc/preferences.d,etc/apt.conf.d,state/lists/partial,cache/archives/partial}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt/etc/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
deb-src [signed-by=$keyring] http://deb.debian.org/debian trixie main
EOF
aptopts=(
  -o "Dir::Etc=$apt/etc" -o "Dir::Etc::sourcelist=$apt/etc/sources.list"
  -o "Dir::Etc::sourceparts=$apt/etc/sources.list.d" -o "Dir::Etc::preferencesparts=$apt/etc/preferences.d"
  -o "Dir::Etc::parts=$apt/etc/apt.conf.d" -o "Dir::State=$apt/state"
  -o "Dir::State::status=/var/lib/dpkg/status" -o "Dir::Cache=$apt/cache"
  -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)"
)
need_fetch=0
for f in libsdl2_2.26.5+dfsg.orig.tar.gz libsdl2-image_2.6.3+dfsg.orig.tar.gz \
  libsdl2-ttf_2.20.1+dfsg.orig.tar.xz freetype_2.12.1+dfsg.orig.tar.xz box2d_2.4.1.orig.tar.gz \
  sqlite3_3.40.1.orig.tar.xz zlib_1.2.13.dfsg.orig.tar.bz2 libunibreak_6.1.orig.tar.gz; do
  [ -f "$srcroot/$f" ] || need_fetch=1
done
if [ "$need_fetch" = 1 ]; then
  say "fetching Debian sources"
  run apt-update apt-get "${aptopts[@]}" update
  # apt checks every file against the signed Sources index before keeping it.
  (cd "$srcroot" && run apt-source apt-get "${aptopts[@]}" source --download-only \
    "libsdl2=$sdl2_v" "libsdl2-image=$image_v" "libsdl2-ttf=$ttf_v" "freetype=$freetype_v" \
    "box2d=$box2d_v" "sqlite3=$sqlite_v" "zlib=$zlib_v")
  # The mirror holds trixie's upstream tarball but not its .dsc: apt still verifies the
  # tarball's checksum; the Debian patches (packaging only) are not needed for a static build.
  (cd "$srcroot" && apt-get "${aptopts[@]}" source --download-only "libunibreak/trixie" \
    >"$log/apt-source-unibreak.log" 2>&1 || true)
  [ -f "$srcroot/libunibreak_6.1.orig.tar.gz" ] || { say "libunibreak 6.1 source missing"; exit 1; }
fi

src="$work/src"
mkdir -p "$src"
unpack_dsc() {  # dsc → folder, with Debian's patches applied
  local dsc="$1" dir="$2"
  (cd "$src" && dpkg-source --no-check -x "$srcroot/$dsc" "$dir" >"$log/unpack-$dir.log" 2>&1)
}
unpack_dsc "libsdl2_${sdl2_v}.dsc" sdl2
unpack_dsc "libsdl2-image_${image_v}.dsc" image
unpack_dsc "libsdl2-ttf_${ttf_v}.dsc" ttf
unpack_dsc "freetype_${freetype_v}.dsc" freetype
unpack_dsc "box2d_${box2d_v}.dsc" box2d
unpack_dsc "sqlite3_${sqlite_v}.dsc" sqlite
unpack_dsc "zlib_${zlib_v#1:}.dsc" zlib
mkdir -p "$src/unibreak" && tar xzf "$srcroot/libunibreak_6.1.orig.tar.gz" -C "$src/unibreak" --strip-components=1

# --- build -----------------------------------------------------------------------------------
# emcc's link step runs a node script that needs acorn, which Debian keeps in its own module
# folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
cflags="-O2"
cm=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS_RELEASE="$cflags -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$cflags -DNDEBUG"
  -DCMAKE_INSTALL_LIBDIR=lib
  # configure checks link test programs: unoptimised links are several times faster
  -DCMAKE_TRY_COMPILE_CONFIGURATION=Debug -DCMAKE_C_FLAGS_DEBUG=-O0 -DCMAKE_CXX_FLAGS_DEBUG=-O0)
cmake_lib() {  # name srcdir [cmake options...]
  local name="$1" dir="$2"
  shift 2
  run "$name-configure" "${cm[@]}" -S "$dir" -B "$work/b-$name" "$@"
  run "$name-build" cmake --build "$work/b-$name" -j"$jobs"
  run "$name-install" cmake --install "$work/b-$name"
}

build_sdl2() {
  # SDL's configure checks are its slowest part; its own Emscripten branch picks the
  # backends (WebGL renderer, Web Audio, HTML5 events).
  cmake_lib sdl2 "$src/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}
build_zlib() {
  (cd "$src/zlib" && run zlib-configure env CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" \
    && run zlib-build emmake make -j"$jobs" libz.a && run zlib-install emmake make install)
}
build_freetype() {
  # Only the game's own OpenType/TrueType fonts are opened: no bitmap or Brotli extras. Its gzip
  # module uses the prefix's zlib: left to itself it compiles a private copy whose symbols
  # clash with libz.a at the game's link.
  cmake_lib freetype "$src/freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_box2d() {
  cmake_lib box2d "$src/box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}
build_sqlite() {
  # Debian ships the canonical tree; the one-file amalgamation is generated on the host (tclsh),
  # then compiled for the browser without threads or extension loading.
  local d="$src/sqlite"
  (cd "$d" && mkdir -p host && cd host && run sqlite-host-configure ../configure --disable-tcl \
    && run sqlite-amalgamation make -j"$jobs" sqlite3.c)
  run sqlite-compile emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -c "$d/host/sqlite3.c" -o "$work/sqlite3.o"
  run sqlite-archive emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$d/host/sqlite3.h" "$d/src/sqlite3ext.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine (amalgamation, single-threaded)
Version: 3.40.1
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}
build_unibreak() {
  local d="$src/unibreak/src" objs=() f
  for f in unibreakbase unibreakdef linebreak linebreakdata linebreakdef eastasianwidthdef \
    emojidef graphemebreak wordbreak; do
    run "unibreak-$f" emcc $cflags -I"$d" -c "$d/$f.c" -o "$work/ub-$f.o"
    objs+=("$work/ub-$f.o")
  done
  run unibreak-archive emar rcs "$prefix/lib/libunibreak.a" "${objs[@]}"
  cp "$d"/{unibreakbase.h,unibreakdef.h,linebreak.h,linebreakdef.h,eastasianwidthdef.h,graphemebreak.h,wordbreak.h} \
    "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/libunibreak.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: libunibreak
Description: Unicode line, word and grapheme breaking
Version: 6.1
Libs: -L\${libdir} -lunibreak
Cflags: -I\${includedir}
EOF
}
build_image() {
  # PNG through the bundled stb_image and SVG through the bundled nanosvg; nothing else.
  local off=()
  for fmt in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$fmt=OFF")
  done
  cmake_lib image "$src/image" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${off[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_ttf() {
  cmake_lib ttf "$src/ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
# Their CMake builds install only CMake configs; the game finds all three SDL parts through
# pkg-config, as on desktop.
write_sdl_pc() {  # name version libs
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 (static, for the browser)
Version: $2
Requires: sdl2
Libs: -L\${libdir} $3
Cflags: -I\${includedir}/SDL2
EOF
}

started=$SECONDS
say "building into $prefix (logs in $log)"
# SDL's configure runs one check at a time, so the small libraries build beside it.
build_sdl2 &
sdl_pid=$!
build_zlib
build_freetype
build_box2d
build_unibreak
build_sqlite
wait "$sdl_pid" || exit 1
build_image
build_ttf
write_sdl_pc SDL2_image 2.6.3 -lSDL2_image
write_sdl_pc SDL2_ttf 2.20.1 "-lSDL2_ttf -lfreetype -lz"

# A static build of SDL pulls no system libraries; the link adds the browser's own (-lopenal,
# -lidbfs.js) itself.
touch "$prefix/.complete"
rm -rf "$work"
say "done in $((SECONDS - started)) s"
echo "$prefix"
