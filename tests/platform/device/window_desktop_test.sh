#!/usr/bin/env bash
# The device's window as a desktop user meets it, under a virtual X display:
# the title names what runs, the click that activates the window is a tap,
# F12 saves a screenshot into the pictures folder the XDG user directories
# name, Ctrl+plus and a resize give other zooms, and
# closing the window as a window manager does shuts the device down cleanly
# with the calendar's data file and the registry on disk. Ctrl+plus stops at
# the largest zoom that fits the desktop, and a window another client
# destroys (xdotool windowclose) or a lost display ends the device with
# status 0 too.
# Usage: window_desktop_test.sh POCKETPC PNG_PIXEL CLOSE_WINDOW ROM_DIR
# Exit 77 (skipped) without Xvfb or xdotool.
set -u
pocketpc=$1 png_pixel=$2 close_window=$3 rom=$4
. "$(dirname "$0")/../../support/virtual_display.sh"
command -v xwininfo >/dev/null || { echo "xwininfo missing: skipped"; exit 77; }
start_display 1024x1024x24

mkdir -p "$work/device" "$work/home" "$work/config"
printf '# written by the test\nXDG_PICTURES_DIR="$HOME/Shots"\n' > "$work/config/user-dirs.dirs"

HOME="$work/home" XDG_CONFIG_HOME="$work/config" ASAN_OPTIONS="$windowed_asan" \
"$pocketpc" --device "$work/device" --rom "$rom" --scale 2 --clock "2009-03-25 10:00:00" >"$work/device.log" 2>&1 &
device_pid=$!

find_window ' - Pocket PC$'

# Waits until the window's title is $1.
wait_title() {
  for _ in $(seq 50); do
    [ "$(xdotool getwindowname "$window")" = "$1" ] && return 0
    sleep 0.1
  done
  fail "title '$(xdotool getwindowname "$window")', expected '$1'"
}
press() { xdotool key --window "$window" "$1"; sleep 0.4; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# Waits up to five seconds for the command $1 to succeed; false if it never does.
wait_until() {
  for _ in $(seq 50); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

# The Today screen; a tap on the calendar's strip (screen 120, 80 at zoom 2)
# starts the calendar. The window is first made inactive, then the click
# comes with the focus, as a click-to-focus window manager gives it: the
# click that activates the window is a tap all the same.
wait_title "Desktop - Pocket PC"
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
xdotool windowfocus "$root"
sleep 0.3
xdotool windowfocus "$window" mousemove --window "$window" 240 160 click 1
wait_title "Pelda - Pocket PC"

# Record today as a period start: Dates, Add, the picker's Today line, OK.
press F1
wait_title "Edit dates - Pocket PC"
click 372 172
click 160 464
press F1
wait_title "Pelda - Pocket PC"

# F12: a picture of the screen in the pictures folder, at device size.
press F12
wait_until 'grep -q "screenshot saved as" "$work/device.log"' || fail "F12 saved no screenshot into the pictures folder"
shots=("$work/home/Shots"/pocketpc-*.png)
[ -f "${shots[0]}" ] || fail "F12 saved no screenshot into the pictures folder"
bar=$("$png_pixel" "${shots[0]}" 120 1)
[ "$bar" = "000080" ] || fail "the screenshot shows $bar at the task bar, expected 000080"
grep -q "screenshot saved as ${shots[0]}" "$work/device.log" || fail "the user was not told where the screenshot went"

# Another zoom: Ctrl+plus makes it 3, a resize by hand keeps the device pixels.
press ctrl+plus
wait_until '[ "$(size)" = "720x960" ]' || fail "Ctrl+plus made the window $(size), expected 720x960"
xdotool windowsize "$window" 300 400
wait_until '[ "$(size)" = "300x400" ]' || fail "the window could not be resized: $(size)"
# At zoom 1 the soft keys' bar is at the bottom of the screen: a click on the
# left one (Dates) opens Edit dates, so the mouse still lands on device pixels.
click $((30 + 60)) $((40 + 310))
wait_title "Edit dates - Pocket PC"
press Escape
wait_title "Pelda - Pocket PC"
# Shrunk below the screen's size, the window shows the whole screen scaled
# down: the left soft key (device 60, 310) is at half those coordinates.
xdotool windowsize "$window" 120 160
wait_until '[ "$(size)" = "120x160" ]' || fail "the window could not be shrunk: $(size)"
click 30 155
wait_title "Edit dates - Pocket PC"
press Escape
wait_title "Pelda - Pocket PC"

# Closing the window as a window manager does ends the device cleanly.
"$close_window" "$window" || fail "the close request could not be sent"
for _ in $(seq 100); do kill -0 "$device_pid" 2>/dev/null || break; sleep 0.1; done
wait "$device_pid"; status=$?
device_pid=""
[ "$status" -eq 0 ] || fail "the device ended with status $status after its window closed"

# 25 March 2009 is day 38435: little-endian 0x23 0x96.
dates=$(od -An -tx1 "$work/device/Program Files/Pelda/MCDates.dat" | tr -d ' \n')
[ "$dates" = "2396" ] || fail "the data file holds '$dates', expected 2396"
grep -q "Cyndrel" "$work/device/registry.hive" || fail "the registry hive lacks the calendar's key"
grep -q "cannot" "$work/device.log" && fail "the device reported a problem"

# A second device at zoom 3, the largest that fits 1024x1024: Ctrl+plus
# keeps it, then the window is destroyed under it.
ASAN_OPTIONS="$windowed_asan" "$pocketpc" --device "$work/device" --rom "$rom" --scale 3 --clock "2009-03-25 10:00:00" >"$work/device.log" 2>&1 &
device_pid=$!
find_window ' - Pocket PC$'
wait_until '[ "$(size)" = "720x960" ]' || fail "the window opened at $(size), expected 720x960"
press ctrl+plus
press ctrl+plus
[ "$(size)" = "720x960" ] || fail "Ctrl+plus grew the window past the desktop: $(size)"
xdotool windowclose "$window"
for _ in $(seq 100); do kill -0 "$device_pid" 2>/dev/null || break; sleep 0.1; done
wait "$device_pid"; status=$?
device_pid=""
[ "$status" -eq 0 ] || fail "the device ended with status $status after its window was destroyed"

# A third one loses its display.
ASAN_OPTIONS="$windowed_asan" "$pocketpc" --device "$work/device" --rom "$rom" --scale 1 --clock "2009-03-25 10:00:00" >"$work/device.log" 2>&1 &
device_pid=$!
find_window ' - Pocket PC$'
kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=""
for _ in $(seq 100); do kill -0 "$device_pid" 2>/dev/null || break; sleep 0.1; done
wait "$device_pid"; status=$?
device_pid=""
[ "$status" -eq 0 ] || fail "the device ended with status $status after its display went away"
echo "PASS"
