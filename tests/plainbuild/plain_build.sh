#!/usr/bin/env bash
# A plain build: warnings are no errors unless asked for, and the warning GCC 12 gives at -O3 in the
# tests (a -Wrestrict false positive) is gone, so a Release build with warnings as errors passes too.
# Usage: plain_build.sh SOURCE_DIR WORK_DIR CXX
set -euo pipefail
src=$1 work=$2 cxx=$3

# Configured without options, warnings are only shown: a fresh configure each time, as a new checkout has.
rm -rf "$work/plain"
cmake -S "$src" -B "$work/plain" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DGM_BENCH=OFF >/dev/null
grep -q '^GM_WERROR:BOOL=OFF$' "$work/plain/CMakeCache.txt" || { echo "GM_WERROR is on by default"; exit 1; }

# Release (-O3) with warnings as errors: the game's sources and the tests whose string building trips
# GCC 12 when written the short way. Its folder is kept from run to run: only what changed since the
# last run is compiled again, with the same flags.
cmake -S "$src" -B "$work/release" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release \
  -DGM_WERROR=ON -DGM_BENCH=OFF >/dev/null
cmake --build "$work/release" -j 4 --target gm_game grindlemoor-check \
  CMakeFiles/test_savegame.dir/tests/savegame/savegame_test.cpp.o \
  CMakeFiles/test_contentpack.dir/tests/contentpack/checker_test.cpp.o
