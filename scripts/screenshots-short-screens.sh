#!/bin/sh
# Makes the pictures of the dialogs on a landscape and a square screen for
# docs/short-screens.md: Edit dates (as it opens and scrolled to its end), its
# date picker, Options (as it opens and scrolled to its end) and the message
# of a date out of range, at 320x240 (96 dpi) and 480x480 (192 dpi), in each
# language. The files land in docs/short-screens/.
#
#   scripts/screenshots-short-screens.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) holds the built pocketpc and its rom/ folder. Each
# run boots a fresh device folder with two recorded period starts (1 and 29
# February 2009) and the clock on 9 March 2009; the message box is the one the
# month view shows with the clock on 31 December 2031.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
pocketpc="$build/pocketpc"
[ -x "$pocketpc" ] || { echo "no pocketpc in $build: build it first" >&2; exit 1; }
out="$here/docs/short-screens"
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run language screen dpi clock script-file
run() {
  device="$work/device"
  rm -rf "$device"
  mkdir -p "$device/Program Files/Pelda"
  # Day numbers 38383 (2009-02-01) and 38411 (2009-03-01), little-endian.
  printf '\357\225\013\226' > "$device/Program Files/Pelda/MCDates.dat"
  "$pocketpc" --headless --device "$device" --rom "$build/rom" --language "$1" --screen "$2" --dpi "$3" \
    --clock "$4" --run '\Program Files\Pelda\Pelda.exe' --script "$5"
}

# The centre of the control with this id in a window dump: "X Y".
centre_of() {   # dump-file id
  awk -v id="$2" '
    $0 ~ "\"id\": " id "," { found = 1; next }
    found && /"rect"/ { inrect = 1; n = 0; next }
    inrect && n < 4 { gsub(/[ ,]/, ""); v[n++] = $0; if (n == 4) { print int((v[0] + v[2]) / 2), int((v[1] + v[3]) / 2); exit } }
  ' "$1"
}

# shoot language tag screen dpi scale
shoot() {
  lang=$1 tag=$2 screen=$3 dpi=$4 scale=$5
  width=${screen%x*}
  height=${screen#*x}
  name="$tag-$screen"
  clock="2009-03-09 10:00:00"
  # The dialog's scroll bar: 13 pixels wide at 96 dpi, from the task bar
  # (26 high) to the menu bar (26 high); a drag of its thumb from the top of
  # the track to the bottom shows the dialog's end.
  bar_x=$((width - 13 * scale / 2))
  grab_y=$((26 * scale + 13 * scale + 2))
  drop_y=$((height - 26 * scale - 1))
  drag="down $bar_x $grab_y
up $bar_x $drop_y"

  printf 'key softkey1\ndump %s\n' "$work/edit.json" > "$work/find.script"
  run "$lang" "$screen" "$dpi" "$clock" "$work/find.script"
  add=$(centre_of "$work/edit.json" 1001)

  # One boot per picture, each from the calendar's month view.
  picture() {   # file lines...
    file=$1
    shift
    printf '%s\n' "$@" "screenshot $out/$file-$name.png" > "$work/shot.script"
    run "$lang" "$screen" "$dpi" "$clock" "$work/shot.script"
  }
  picture edit-dates "key softkey1"
  picture edit-dates-end "key softkey1" "$drag"
  picture picker "key softkey1" "tap $add"
  picture options "key softkey2" "key down" "key enter"
  picture options-end "key softkey2" "key down" "key enter" "$drag"

  printf 'screenshot %s\n' "$out/message-$name.png" > "$work/box.script"
  run "$lang" "$screen" "$dpi" "2031-12-31 10:00:00" "$work/box.script"
  echo "docs/short-screens/*-$name.png"
}

for screen in "320x240 96 1" "480x480 192 2"; do
  set -- $screen
  shoot 0x0409 enu "$1" "$2" "$3"
  shoot 0x0804 chs "$1" "$2" "$3"
  shoot 0x0404 cht "$1" "$2" "$3"
done
