#!/bin/sh
# Makes the pictures of the month view in each language for the README:
# docs/month-view-enu.png, docs/month-view-chs.png, docs/month-view-cht.png.
#
#   scripts/screenshots-month-view.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) holds the built pocketpc and its rom/ folder. Each
# picture boots a fresh device folder with the same two recorded period
# starts (1 and 29 February 2009) and the clock on 9 March 2009.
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
  # Day numbers 38383 (2009-02-01) and 38411 (2009-03-01), little-endian.
  printf '\357\225\013\226' > "$device/Program Files/Pelda/MCDates.dat"
  printf 'screenshot %s\n' "$here/docs/$2.png" > "$work/$2.script"
  "$pocketpc" --headless --device "$device" --rom "$build/rom" --language "$1" \
    --clock "2009-03-09 10:00:00" --run '\Program Files\Pelda\Pelda.exe' --script "$work/$2.script"
  echo "docs/$2.png"
}

shoot 0x0409 month-view-enu
shoot 0x0804 month-view-chs
shoot 0x0404 month-view-cht
