#!/bin/sh
# Makes the pictures of the README and docs/short-screens.md, headless:
#
#   scripts/screenshots.sh month-view [BUILD_DIR]
#     docs/month-view-enu.png, -chs.png, -cht.png: the month view in each
#     language with two recorded period starts (1 February and 1 March 2009)
#     and the clock on 9 March 2009.
#   scripts/screenshots.sh today [BUILD_DIR]
#     docs/today-enu.png, -chs.png, -cht.png: the Today screen in each
#     language with three recorded period starts (1 February, 1 March and
#     25 March 2009) and the clock on 25 March 2009: today is circled and the
#     coming fertile days are red.
#   scripts/screenshots.sh short-screens [BUILD_DIR]
#     docs/short-screens/: the dialogs on a landscape, a square and a narrow
#     high-resolution screen, Edit dates (as it opens, scrolled to its end,
#     and with the focus moved to Add), its date picker, Options (as it opens
#     and scrolled to its end) and the message of a date out of range, at
#     320x240 (96 dpi), 480x480 (192 dpi) and 240x320 (131 dpi), in each
#     language, with the month view's two starts and clock; the message box
#     is the one the month view shows with the clock on 31 December 2031.
#
# BUILD_DIR (default: build) holds the built pocketpc and its rom/ folder.
# Each picture boots a fresh device folder.
set -eu

usage="usage: scripts/screenshots.sh month-view|today|short-screens [BUILD_DIR]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
kind=$1
here=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-"$here/build"}
pocketpc="$build/pocketpc"
[ -x "$pocketpc" ] || { echo "no pocketpc in $build: build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Day numbers 38383 (2009-02-01), 38411 (2009-03-01) and 38435 (2009-03-25),
# little-endian.
TWO_STARTS='\357\225\013\226'
THREE_STARTS='\357\225\013\226\043\226'

# boot device-folder data-file-bytes script-file pocketpc-options...: a fresh
# device holding the data file plays the script.
boot() {
  device=$1 dates=$2 script=$3
  shift 3
  rm -rf "$device"
  mkdir -p "$device/Program Files/Pelda"
  printf "$dates" > "$device/Program Files/Pelda/MCDates.dat"
  "$pocketpc" --headless --device "$device" --rom "$build/rom" "$@" --script "$script"
}

# One picture per language of the calendar (month-view) or the Today screen.
languages() {   # picture-prefix data-file-bytes clock pocketpc-options...
  prefix=$1 dates=$2 clock=$3
  shift 3
  for language in "0x0409 enu" "0x0804 chs" "0x0404 cht"; do
    set -- $language "$@"
    name="$prefix-$2"
    printf 'screenshot %s\n' "$here/docs/$name.png" > "$work/$name.script"
    id=$1
    shift 2
    boot "$work/$name" "$dates" "$work/$name.script" --language "$id" --clock "$clock" "$@"
    echo "docs/$name.png"
  done
}

# short language tag screen dpi: the dialogs' pictures on one screen.
short() {
  lang=$1 tag=$2 screen=$3 dpi=$4
  out="$here/docs/short-screens"
  width=${screen%x*}
  height=${screen#*x}
  name="$tag-$screen"
  clock="2009-03-09 10:00:00"
  # run clock script-file: the calendar on this screen.
  run() {
    boot "$work/device" "$TWO_STARTS" "$2" --language "$lang" --screen "$screen" --dpi "$dpi" --clock "$1" \
      --run '\Program Files\Pelda\Pelda.exe'
  }
  # The dialog's scroll bar: 13 pixels wide at 96 dpi, from the task bar
  # (26 high) to the menu bar (26 high), lengths scaled by the dpi; a drag
  # of its thumb from the top of the track to the bottom shows the dialog's
  # end.
  bar=$(((13 * dpi + 48) / 96))
  strip=$(((26 * dpi + 48) / 96))
  bar_x=$((width - bar / 2))
  grab_y=$((strip + bar + 2))
  drop_y=$((height - strip - 1))
  drag="down $bar_x $grab_y
up $bar_x $drop_y"

  # One boot per picture, each from the calendar's month view.
  picture() {   # file lines...
    file=$1
    shift
    printf '%s\n' "$@" "screenshot $out/$file-$name.png" > "$work/shot.script"
    run "$clock" "$work/shot.script"
  }
  picture edit-dates "key softkey1"
  picture edit-dates-end "key softkey1" "$drag"
  picture edit-dates-add "key softkey1" "key tab"
  picture picker "key softkey1" "key tab" "key action"
  picture options "key softkey2" "key down" "key enter"
  picture options-end "key softkey2" "key down" "key enter" "$drag"

  printf 'screenshot %s\n' "$out/message-$name.png" > "$work/box.script"
  run "2031-12-31 10:00:00" "$work/box.script"
  echo "docs/short-screens/*-$name.png"
}

case $kind in
  month-view)
    languages month-view "$TWO_STARTS" "2009-03-09 10:00:00" --run '\Program Files\Pelda\Pelda.exe' ;;
  today)
    languages today "$THREE_STARTS" "2009-03-25 10:00:00" ;;
  short-screens)
    mkdir -p "$here/docs/short-screens"
    for screen in "320x240 96" "480x480 192" "240x320 131"; do
      set -- $screen
      short 0x0409 enu "$1" "$2"
      short 0x0804 chs "$1" "$2"
      short 0x0404 cht "$1" "$2"
    done ;;
  *)
    echo "$usage" >&2
    exit 2 ;;
esac
