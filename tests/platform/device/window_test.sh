#!/usr/bin/env bash
# The device in its SDL window under a virtual X display: a click with the
# mouse is a stylus tap on the probe program, and the screen the device
# writes when it is told to stop shows the probe's marker where the click was.
# Usage: window_test.sh POCKETPC PNG_PIXEL ROM_DIR. Exit 77 (skipped) without Xvfb or xdotool.
set -u
pocketpc=$1 png_pixel=$2 rom=$3
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing: skipped"; exit 77; }

work=$(mktemp -d /tmp/pocketpc-window-XXXXXX)
xvfb_pid="" device_pid=""
cleanup() {
  [ -n "$device_pid" ] && kill "$device_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/device"
cp "$rom/Probe.exe" "$work/device/"

# A display number no one else uses: Xvfb refuses one that is taken.
for n in $(seq 90 130); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 800x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool getmouselocation >/dev/null 2>&1 && break
  kill "$xvfb_pid" 2>/dev/null; xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "no virtual display could be started"

# In a sanitizer build the display libraries (D-Bus, the X and GL drivers
# SDL loads) keep allocations until exit; the device's own code is leak-checked
# by the headless tests, so leak checking is off for this windowed run only.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
"$pocketpc" --device "$work/device" --run '\Probe.exe' --scale 2 --clock "2024-03-01 10:00:00" \
  --screenshot-at-exit "$work/exit.png" >"$work/device.log" 2>&1 &
device_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name 'Pocket PC$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/device.log"; fail "the device window did not appear"; }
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
[ "$status" -eq 0 ] || { cat "$work/device.log"; fail "the device ended with status $status"; }

marker=$("$png_pixel" "$work/exit.png" 53 63) || fail "no screen was written at exit"
[ "$marker" = "FF0000" ] || fail "expected the red marker at (53, 63), found $marker"
bar=$("$png_pixel" "$work/exit.png" 120 1)
[ "$bar" = "000080" ] || fail "expected the task bar's blue at (120, 1), found $bar"
echo "PASS"
