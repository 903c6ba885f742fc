#!/bin/sh
# Makes the pictures of the Today screen in each language for the README:
# docs/today-enu.png, docs/today-chs.png, docs/today-cht.png.
#
#   scripts/screenshots-today.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) holds the built pocketpc and its rom/ folder. Each
# picture boots a fresh device folder to the Today screen with three recorded
# period starts (1 February, 1 March and 25 March 2009) and the clock on
# 25 March 2009: today is circled and the coming fertile days are red.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
pocketpc="$build/pocketpc"
[ -x "$pocketpc" ] || { echo "no pocketpc in $build: build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shoot() {   # language-id picture-name
  device="$work/$2"
  mkdir -p "$device/Program Files/Pelda"
  # Day numbers 38383, 38411 and 38435, little-endian.
  printf '\357\225\013\226\043\226' > "$device/Program Files/Pelda/MCDates.dat"
  printf 'screenshot %s\n' "$here/docs/$2.png" > "$work/$2.script"
  "$pocketpc" --headless --device "$device" --rom "$build/rom" --language "$1" \
    --clock "2009-03-25 10:00:00" --script "$work/$2.script"
  echo "docs/$2.png"
}

shoot 0x0409 today-enu
shoot 0x0804 today-chs
shoot 0x0404 today-cht
