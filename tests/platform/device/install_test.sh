#!/usr/bin/env bash
# cmake --install with DESTDIR and a prefix other than the package's: the
# installed pocketpc, with no build folder on its paths, boots the calendar
# from its own ROM; the ROM holds the calendar's modules and no test program.
# Usage: install_test.sh CMAKE BUILD_DIR
set -u
cmake=$1 build=$2
work=$(mktemp -d /tmp/pocketpc-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /opt/pocket >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
prefix="$work/stage/opt/pocket"
rom=$(cd "$prefix/lib/pocketpc/rom" && LC_ALL=C ls | tr '\n' ' ')
[ "$rom" = "CHS.dll CHT.dll ENU.dll Pelda.exe PeldaToday.dll install.manifest " ] || fail "the installed ROM holds: $rom"
[ -f "$prefix/share/man/man1/pocketpc.1.gz" ] || fail "no manual page"
[ -f "$prefix/share/applications/pocketpc.desktop" ] || fail "no desktop entry"

printf 'run \\Program Files\\Pelda\\Pelda.exe\ndump %s\n' "$work/calendar.json" > "$work/boot.txt"
env -i HOME="$work/home" PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
  "$prefix/bin/pocketpc" --clock "2009-03-09 10:00:00" --script "$work/boot.txt" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the installed pocketpc failed"; }
grep -qF '"path": "\\Program Files\\Pelda\\Pelda.exe"' "$work/calendar.json" || fail "the calendar is not running"
[ -f "$work/home/.local/share/pocketpc/Program Files/Pelda/Pelda.exe" ] || fail "nothing installed into the device folder"
echo "PASS"
