#!/usr/bin/env bash
# Builds Debian's Box2D 2.4.1 source natively, once per variant, each into a prefix of its own
# (default /tmp/own-box2d/VARIANT), with the flags Debian's package is built with, so a variant
# differs from the installed libbox2d2 only by its patches and defines.
#
#   tools/box2d/build-variants.sh [ROOT] [VARIANT...]
#
# Variants (default: all):
#   stock             the source as Debian ships it
#   teleport          SetTransform sweeps the proxies from the old transform to the new one
#   teleport-notimer  and the step's profile timers read no clock
#   teleport-ndebug   teleport, with b2Assert compiled out (Debian's build keeps it)
#   teleport-keep     teleport, and the step keeps a moved body's fat box while it still holds
#                     the body, instead of shrinking it back to the step's own (zero) motion
#   teleport-keep-margin  teleport-keep, and the broadphase's fat margin 0.4 m instead of 0.1 m
#                     (about what a ball moved by code travels in a step)
#   teleport-keep-margin-direct  that, without the profile timers, and the library's calls into
#                     itself bound at link time (-fno-semantic-interposition and a dynamic
#                     list that keeps only the memory hooks, preemptible.list, open to the
#                     program) instead of through its symbol table
#
# Each prefix holds lib/libbox2d.so.2 (the same soname and ABI as Debian's), the headers and the
# CMake package: run a program built against Debian's library with
# LD_LIBRARY_PATH=ROOT/VARIANT/lib, or configure the game with -DCMAKE_PREFIX_PATH=ROOT/VARIANT.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="${1:-/tmp/own-box2d}"
shift || true
variants=("$@")
[ ${#variants[@]} -gt 0 ] || variants=(stock teleport teleport-notimer teleport-ndebug teleport-keep teleport-keep-margin teleport-keep-margin-direct)
dsc="${PP_BOX2D_DSC:-$HOME/.cache/puddle-panic/web-deps/sources/box2d_2.4.1-3.dsc}"
[ -f "$dsc" ] || { echo "build-variants: $dsc is missing (tools/web/build-deps.sh fetches it)" >&2; exit 1; }
for tool in dpkg-source dpkg-buildflags cmake ninja patch; do
  command -v "$tool" >/dev/null || { echo "build-variants: $tool is missing" >&2; exit 1; }
done

# Debian's package configures with its build type None and takes everything from
# dpkg-buildflags: -g -O2, the stack protector, _FORTIFY_SOURCE and no NDEBUG, so b2Assert
# stays in.
# (Its file prefix map is taken in each source folder, as dpkg-buildpackage does.)
flags() { (cd "$1" && echo "$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"); }
ldflags="$(dpkg-buildflags --get LDFLAGS)"

for v in "${variants[@]}"; do
  patches=() defines="" links=""
  case "$v" in
    stock) ;;
    teleport) patches=(teleport.patch) ;;
    teleport-notimer) patches=(teleport.patch no-timer.patch) defines="-DB2_NO_TIMER" ;;
    teleport-ndebug) patches=(teleport.patch) defines="-DNDEBUG" ;;
    teleport-keep) patches=(teleport.patch keep-prediction.patch) ;;
    teleport-keep-margin) patches=(teleport.patch keep-prediction.patch margin.patch)
      defines="-Db2_aabbExtension=0.4f" ;;
    teleport-keep-margin-direct)
      patches=(teleport.patch keep-prediction.patch margin.patch no-timer.patch)
      defines="-Db2_aabbExtension=0.4f -DB2_NO_TIMER -fno-semantic-interposition"
      links="-Wl,--dynamic-list=$here/preemptible.list" ;;
    *) echo "build-variants: unknown variant $v" >&2; exit 1 ;;
  esac
  work="$root/.work-$v"
  rm -rf "$work" "${root:?}/$v"
  mkdir -p "$work"
  start=$(date +%s.%N)
  (cd "$work" && dpkg-source --no-check -x "$dsc" src >/dev/null)
  for p in "${patches[@]}"; do patch -d "$work/src" -p1 --quiet <"$here/$p"; done
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$(flags "$work/src") $defines" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags $links" \
    -DCMAKE_INSTALL_PREFIX="$root/$v" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=ON \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
    >"$work/configure.log"
  cmake --build "$work/build" -j4 >"$work/build.log"
  cmake --install "$work/build" >"$work/install.log"
  end=$(date +%s.%N)
  printf 'build-variants: %-17s %s/lib (%.1f s)\n' "$v" "$root/$v" "$(echo "$end - $start" | bc)"
done
