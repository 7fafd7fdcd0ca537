#!/usr/bin/env bash
# Installs the build into a staging prefix and checks what a desktop would see there: the
# launcher and the metainfo validate, every icon size is in the theme, the man page reads, and
# the installed binary plays headless from there and reads the staged files, not the build tree's
# (damaging the staged copy stops it, naming the staged folder, while the build tree is whole);
# and the Debian package holds that layout under /usr with the dependencies it needs.
# Usage: packaging/check-install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/pp-stage-XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null
share=$stage/usr/share

desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
grep -qx "StartupWMClass=$id" "$share/applications/$id.desktop" || fail "launcher's window class"
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "launcher's icon"
[ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$png" ] || fail "no ${size} px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "the ${size} px icon is $dims"
done
man_page=$share/man/man6/puddle-panic.6.gz
man_text=$(zcat "$man_page")
grep -q 'fB\\-\\-headless' <<<"$man_text" || fail "the man page lacks the options"
for f in saveFile.json leaderboard.sqlite online.json online-player.json; do
  grep -q "$f" <<<"$man_text" || fail "the man page lacks $f"
done

# The installed copy, from its own prefix, with no override pointing anywhere.
data=$stage/data
env -u PUDDLE_PANIC_ASSETS -u PUDDLE_PANIC_SOUNDS \
  "$stage/usr/bin/puddle-panic" --headless --autoplay --seed 3 --frames 240 --data-dir "$data" \
  >/dev/null 2>&1 || fail "the installed copy did not play"
[ -s "$data/saveFile.json" ] || fail "the installed copy saved nothing"

# Half removed: one clear line naming the staged folder, and code 1.
damaged() {
  local gone=$1 want=$2 out code
  mv "$gone" "$gone.away"
  set +e
  out=$(env -u PUDDLE_PANIC_ASSETS -u PUDDLE_PANIC_SOUNDS "$stage/usr/bin/puddle-panic" \
    --headless --frames 10 --data-dir "$data" 2>&1)
  code=$?
  set -e
  mv "$gone.away" "$gone"
  [ "$code" = 1 ] || fail "without $gone the game ended with code $code"
  [ "$out" = "puddle-panic: $want; reinstall the game" ] || fail "without $gone it said: $out"
}
damaged "$share/puddle-panic/sprites/duck_classic.svg" \
  "the asset folder $share/puddle-panic is damaged (sprites/duck_classic.svg is missing)"
damaged "$share/puddle-panic/sounds/bounce.wav" \
  "the sound folder $share/puddle-panic/sounds is damaged (bounce.wav is missing)"
# The Debian package: the same layout under /usr, nothing elsewhere, and it asks for every
# library the game links and the two fonts it draws with.
cpack -G DEB -B "$stage/deb" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(ls "$stage"/deb/puddle-panic_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libopenal1 libbox2d2 libsqlite3-0 \
  libfontconfig1 libcpp-httplib0.11 libssl3 fonts-comfortaa fonts-noto-cjk; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "the package lacks $p"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
grep -qx '\./usr/share/puddle-panic/sounds/bounce.wav' <<<"$contents" ||
  fail "the package lacks the sounds"
echo "check-install: the staged install validates and plays, and the package is whole"
