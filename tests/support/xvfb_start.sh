# Sourced by whatever needs a virtual X display of its own (the window tests
# and scripts/check-package). Defines start_xvfb.
#
# start_xvfb SIZE FOLDER: starts Xvfb with a screen of SIZE (WxHxDEPTH), its
# output in FOLDER/xvfb.log, and waits until it takes connections; sets
# xvfb_pid and exports DISPLAY. False when no server came up in ten seconds.
#
# The server picks its own display number (-displayfd): it takes the first
# number whose socket it can bind, which no other server can hold at the
# same time, and writes the number once it listens. Two jobs that chose a
# number themselves, from lock files, could both take the same one, and each
# would then drive the other's windows.
# -noreset: the server would otherwise reset when its last client leaves,
# and refuse a client that connects while it does so (one device ends, the
# next starts).
start_xvfb() {
  local size=$1 folder=$2 number=""
  : >"$folder/xvfb.display"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$folder/xvfb.display" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    number=$(head -n 1 "$folder/xvfb.display")
    [ -n "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$number" ]; then
    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    return 1
  fi
  export DISPLAY=":$number"
}
