#!/usr/bin/env bash
# The Windows stage of the tests: every cross-built test program under wine, then the walk of the
# unzipped program. A private wine prefix and X server for this run only, removed at the end.
# Usage: tests/wine/run.sh [LINUX_PROGRAM_FOLDER]   (after scripts/windows.sh --tests); with the Linux
# program's folder, a game it saves is loaded by the Windows program too.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/windows
zip=dist/grindlemoor-windows-x64.zip
[ -f "$build/CTestTestfile.cmake" ] && [ -f "$zip" ] || { echo "run scripts/windows.sh --tests first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/grindlemoor-wine.XXXXXX")
xvfb_pid=""
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export SDL_AUDIODRIVER=dummy
# Under wine every key of the monkey costs many times what it does natively, where it presses its
# million; tens of thousands through every place find here what wine itself would break.
export GM_MONKEY_KEYS=${GM_WINE_MONKEY_KEYS:-50000}
# Folder names with non-ASCII letters reach wine from the command line in UTF-8.
export LC_ALL=C.UTF-8
# A private X server: the game's window needs one, and wine wants one for any program.
: >"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.out" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/displayfd")"

echo "-- a fresh wine prefix"
# The wine server and the services that wineboot starts stay up for the whole run, their output in a
# file: a service started by a test program would hold that program's output open to its end, and
# ctest would wait for it.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >"$work/wineboot.out" 2>&1

# The test programs find SDL's DLLs in the program folder of the build.
export WINEPATH="Z:$(cd "$build/game" && pwd | tr / '\\')"
echo "-- the test programs under wine"
# A program that wine fails to start at all (seen once in a fresh prefix with a dozen starting at
# once: no output, 0.01 s) gets one more start; the same tests run natively, without a second try, in
# the Linux stages.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --repeat until-pass:2

echo "-- the unzipped program, walked by keys"
bash tests/wine/walkthrough.sh "$zip" "$work/walk" "${1:-}"

# ---- the speaking paths against stand-ins of our own (tests/wine/standins.sh) ----
echo "-- every speaking path against stand-ins, and a read-only program folder"
bash tests/wine/standins.sh "$build" "$work/standins"
# ---- end of the stand-ins' step ----
