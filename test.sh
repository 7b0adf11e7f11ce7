#!/usr/bin/env bash
# Installs what is missing, then runs every stage of the tests at once, each in its own build folder
# with its own log: the normal build with warnings as errors and its tests; the Debian package, built,
# installed, played and removed again; the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer; short fuzz runs; the Windows program cross-built and tested under wine
# (tests/wine/run.sh); the browser version built with emscripten and played in headless Chromium
# (tests/web/run.sh); a plain configure and a Release build of the tree (tests/plainbuild/plain_build.sh).
# Each stage's result and time is printed as it ends, and the whole log of a stage that failed.
# Usage: ./test.sh [STAGE...]   (the named stages only; all of them by default)
#        ./test.sh --quick      (the normal build and its tests only: the stage normal)
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)
logs=build/test-logs
mkdir -p "$logs"

build() {  # folder, extra cmake flags...
  local dir=$1; shift
  if [ -f "$dir/build.ninja" ]; then
    # A folder first made by a plain build keeps its settings; warnings are errors here all the same.
    grep -q '^GM_WERROR:BOOL=ON$' "$dir/CMakeCache.txt" || cmake -S . -B "$dir" -DGM_WERROR=ON >/dev/null
  else
    cmake -S . -B "$dir" -G Ninja -DGM_WERROR=ON "$@"
  fi
  cmake --build "$dir" -j "$jobs"
}

# The stages. Each runs in a shell of its own with -e, its output in $logs/<name>.log; a stage that
# needs another's build waits for that stage's mark (see mark and await). A new stage is a function
# stage_<name> and its name in the list below.
stages=(normal plain package asan fuzz windows web)

stage_normal() {
  build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
  mark normal.built
  ctest --test-dir build/test --output-on-failure -j "$jobs"
}

# A plain configure as a new checkout has (fresh each time), and a Release build with warnings as errors
# of the files that once tripped a compiler's warning, in build/plain: its Release folder is kept from
# run to run, so only what changed since is compiled again.
stage_plain() {
  bash tests/plainbuild/plain_build.sh "$PWD" build/plain "${CXX:-c++}"  # the compiler the normal build takes
}

stage_package() {
  scripts/package.sh
  bash tests/install/installed.sh build/package/grindlemoor_*_amd64.deb
}

stage_asan() {
  build build/asan -DCMAKE_BUILD_TYPE=Debug -DGM_SANITIZE=ON -DGM_BENCH=OFF
  # The speech library finds each line of a list reply with strstr on the whole rest of the reply;
  # the sanitizer's check of each call reads that whole rest again, so listing espeak-ng's voices
  # took minutes. Our own code calls no strstr.
  ASAN_OPTIONS=detect_leaks=1:intercept_strstr=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
}

stage_fuzz() {
  ls fuzz/*.cpp >/dev/null 2>&1 || { echo "no fuzz targets"; return 0; }
  build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DGM_FUZZ=ON -DGM_TESTS=OFF -DGM_BENCH=OFF
  # Each target runs on one core, so they all run at once.
  local f name pids=() names=() i failed=0
  for f in build/fuzz/fuzz_*; do
    name=$(basename "$f"); name=${name#fuzz_}
    local work=build/fuzz/corpus-$name seeds=()
    mkdir -p "$work"
    [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
    echo "-- fuzzing $name for ${GM_FUZZ_SECONDS:-30} s"
    "$f" -max_total_time="${GM_FUZZ_SECONDS:-30}" -print_final_stats=1 "$work" "${seeds[@]}" >"build/fuzz/$name.log" 2>&1 &
    pids+=($!) names+=("$name")
  done
  for i in "${!pids[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
      grep -E 'stat::number_of_executed_units' "build/fuzz/$name.log" | sed "s/^/$name: /" || true
    else
      echo "-- fuzzing $name failed:"; tail -40 "build/fuzz/$name.log"; failed=1
    fi
  done
  return "$failed"
}

stage_windows() {
  GM_WERROR=ON scripts/windows.sh --tests
  # The walk of the Windows program loads a game saved by the Linux one.
  await normal.built
  tests/wine/run.sh build/test/game
}

stage_web() {
  GM_WERROR=ON scripts/web.sh
  # The largest field's save for the page is made by the Linux build's own writer.
  await normal.built
  tests/web/run.sh dist/grindlemoor-web
}

mark() { : >"$logs/$1"; }
# Waits for a mark (stage.what) of a stage of this run, and fails when that stage ended without it;
# a stage not run this time leaves its build folder as the last run left it.
await() {
  local stage=${1%%.*}
  [ -e "$logs/$stage.running" ] || return 0
  until [ -e "$logs/$1" ]; do
    [ -e "$logs/$stage.rc" ] && { echo "stage $stage ended before $1"; return 1; }
    sleep 1
  done
}

all=("${stages[@]}")
if [ "${1:-}" = --quick ]; then
  [ $# -eq 1 ] || { echo "--quick runs the stage normal alone; give it no stages" >&2; exit 2; }
  stages=(normal)
elif [ $# -gt 0 ]; then
  stages=("$@")
fi
for s in "${stages[@]}"; do
  declare -F "stage_$s" >/dev/null || { echo "no stage $s; the stages are: ${all[*]}" >&2; exit 2; }
done
for s in "${all[@]}"; do rm -f "$logs/$s".*; done
for s in "${stages[@]}"; do mark "$s.running"; done

# Ending the run (Ctrl+C) ends the stages still running.
trap 'kill $(jobs -p) 2>/dev/null' INT TERM
declare -A pid_of started
for s in "${stages[@]}"; do
  (
    set +e
    ( set -e; "stage_$s" )  # not on the left of || or &&, where -e would be off inside
    rc=$?
    echo "$rc" >"$logs/$s.rc"
    exit "$rc"
  ) >"$logs/$s.log" 2>&1 &
  pid_of[$!]=$s
  started[$s]=$SECONDS
  echo "== $s started (log: $logs/$s.log)"
done

failed=()
while [ ${#pid_of[@]} -gt 0 ]; do
  rc=0
  wait -n -p done_pid "${!pid_of[@]}" || rc=$?
  s=${pid_of[$done_pid]}
  unset "pid_of[$done_pid]"
  took=$((SECONDS - started[$s]))
  if [ "$rc" -eq 0 ]; then
    echo "== $s passed in $((took / 60)) min $((took % 60)) s"
  else
    failed+=("$s")
    echo "== $s FAILED (status $rc) after $((took / 60)) min $((took % 60)) s; its log:"
    sed "s/^/[$s] /" "$logs/$s.log"
  fi
done
echo "== all stages done in $((SECONDS / 60)) min $((SECONDS % 60)) s"
echo "stages: $((${#stages[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ] || { echo "== failed: ${failed[*]}"; exit 1; }
