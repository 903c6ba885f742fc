# Sourced by the tests that run the device in its window under a virtual X
# display (Xvfb, driven by xdotool). Defines work (a fresh folder, removed
# at exit with the display and the device), fail, start_display,
# windowed_asan and find_window; exits 77 (skipped) when Xvfb or xdotool is missing.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing: skipped"; exit 77; }

work=$(mktemp -d /tmp/pocketpc-window-XXXXXX)
xvfb_pid="" device_pid=""
cleanup() {
  [ -n "$device_pid" ] && kill "$device_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The failure, and what the device said (device.log in the work folder).
fail() { echo "FAIL: $*"; cat "$work/device.log" 2>/dev/null; exit 1; }

. "$(dirname "${BASH_SOURCE[0]}")/xvfb_start.sh"
# start_display SIZE: a display of its own, WxHxDEPTH; exports DISPLAY.
start_display() { start_xvfb "$1" "$work" || fail "no virtual display could be started"; }

# windowed_asan: ASAN_OPTIONS for the device's windowed run. In a sanitizer
# build the display libraries (D-Bus, the X and GL drivers SDL loads) keep
# allocations until exit; the device's own code is leak-checked by the
# headless tests, so leak checking is off for windowed runs only.
windowed_asan="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

# find_window TITLE-PATTERN: sets window to the first window whose title
# matches, waiting up to thirty seconds for it (a device's first paint can
# take that long on a loaded machine); fails at once when the device started
# last ($device_pid) has ended, and names the windows the display has.
find_window() {
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    if [ -n "$device_pid" ] && ! kill -0 "$device_pid" 2>/dev/null; then
      fail "the device ended before a window titled like '$1' appeared"
    fi
    sleep 0.1
  done
  local names
  names=$(xdotool search --name '.' 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | sort -u | tr '\n' ',')
  fail "no device window titled like '$1' (the display has: ${names:-no named window})"
}
