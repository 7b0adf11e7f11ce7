#!/usr/bin/env bash
# The Windows stage of the tests: every cross-built test program under wine, then the walk of the
# unzipped program and, beside it, every speaking path against the stand-ins. Private wine prefixes
# and X servers for this run only, removed at the end.
# Usage: tests/wine/run.sh [LINUX_PROGRAM_FOLDER]   (after scripts/windows.sh --tests); with the Linux
# program's folder, a game it saves is loaded by the Windows program too.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/windows
zip=dist/grindlemoor-windows-x64.zip
[ -f "$build/CTestTestfile.cmake" ] && [ -f "$zip" ] || { echo "run scripts/windows.sh --tests first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/grindlemoor-wine.XXXXXX")
xvfb_pids=()
standins_pid=""
cleanup() {
  [ -n "$standins_pid" ] && kill "$standins_pid" 2>/dev/null
  local prefix
  for prefix in "$work"/prefix*; do WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; done
  local pid
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export SDL_AUDIODRIVER=dummy
# Under wine every key of the monkey costs many times what it does natively, where it presses its
# million; tens of thousands through every place find here what wine itself would break.
export GM_MONKEY_KEYS=${GM_WINE_MONKEY_KEYS:-50000}
# Folder names with non-ASCII letters reach wine from the command line in UTF-8.
export LC_ALL=C.UTF-8

# A private X server (the game's window needs one, and wine wants one for any program); sets x_display.
start_x() {
  local fifo="$work/displayfd.$1"
  : >"$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$work/xvfb.$1.out" 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.1; done
  x_display=":$(head -n 1 "$fifo")"
}
# A fresh booted wine prefix of the given name. Its wine server and the services that wineboot starts
# stay up for the whole run, their output in a file: a service started by a test program would hold
# that program's output open to its end, and ctest would wait for it.
boot_prefix() {
  mkdir -p "$work/$1"
  WINEPREFIX="$work/$1" wineserver -p
  WINEPREFIX="$work/$1" wineboot -i >"$work/wineboot.$1.out" 2>&1
}

echo "-- fresh wine prefixes"
# The stand-ins register voices, readers and the system's screen-reader flag: they get a prefix and an
# X server of their own and run beside the walk, which must meet a system without them.
start_x walk
export DISPLAY=$x_display
start_x standins
standins_display=$x_display
boot_prefix prefix &
booting=$!
boot_prefix prefix-standins
wait "$booting"
export WINEPREFIX="$work/prefix"

# The test programs find SDL's DLLs in the program folder of the build.
export WINEPATH="Z:$(cd "$build/game" && pwd | tr / '\\')"
echo "-- the test programs under wine"
# A program that wine fails to start at all (seen once in a fresh prefix with a dozen starting at
# once: no output, 0.01 s) gets one more start; the same tests run natively, without a second try, in
# the Linux stages.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --repeat until-pass:2

DISPLAY=$standins_display WINEPREFIX="$work/prefix-standins" \
  bash tests/wine/standins.sh "$build" "$work/standins" >"$work/standins.out" 2>&1 &
standins_pid=$!

echo "-- the unzipped program, walked by keys"
bash tests/wine/walkthrough.sh "$zip" "$work/walk" "${1:-}"

echo "-- every speaking path against stand-ins, and a read-only program folder"
status=0
wait "$standins_pid" || status=$?
standins_pid=""
cat "$work/standins.out"
exit "$status"
