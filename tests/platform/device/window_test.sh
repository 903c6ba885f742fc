#!/usr/bin/env bash
# The device in its SDL window under a virtual X display: a click with the
# mouse is a stylus tap on the probe program, and the screen the device
# writes when it is told to stop shows the probe's marker where the click was.
# Usage: window_test.sh POCKETPC PNG_PIXEL ROM_DIR. Exit 77 (skipped) without Xvfb or xdotool.
set -u
pocketpc=$1 png_pixel=$2 rom=$3
. "$(dirname "$0")/../../support/virtual_display.sh"

mkdir -p "$work/device"
cp "$rom/Probe.exe" "$work/device/"

start_display 800x800x24

ASAN_OPTIONS="$windowed_asan" "$pocketpc" --device "$work/device" --run '\Probe.exe' --scale 2 --clock "2024-03-01 10:00:00" \
  --screenshot-at-exit "$work/exit.png" >"$work/device.log" 2>&1 &
device_pid=$!

find_window 'Pocket PC$'
sleep 0.5

# Window pixel (100, 120) at zoom 2 is screen pixel (50, 60): the probe's upper half.
# The window may show before the probe has started; a tap at the same point
# again changes nothing, so a few taps make sure one lands.
for _ in 1 2 3 4 5; do
  xdotool mousemove --window "$window" 100 120 click 1
  sleep 0.4
done
# SDL turns SIGTERM into a quit request: the device shuts down and writes its screen.
kill -TERM "$device_pid"
wait "$device_pid"; status=$?
device_pid=""
[ "$status" -eq 0 ] || fail "the device ended with status $status"

marker=$("$png_pixel" "$work/exit.png" 53 63) || fail "no screen was written at exit"
[ "$marker" = "FF0000" ] || fail "expected the red marker at (53, 63), found $marker"
bar=$("$png_pixel" "$work/exit.png" 120 1)
[ "$bar" = "000080" ] || fail "expected the task bar's blue at (120, 1), found $bar"
echo "PASS"
