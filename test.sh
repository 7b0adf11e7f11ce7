#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test twice: in the normal
# build, and built with AddressSanitizer and UndefinedBehaviorSanitizer; between them the Debian
# package is built, installed, played and removed again; then short fuzz runs; last the Windows
# program is cross-built and tested under wine (tests/wine/run.sh).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)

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

echo "== normal build"
build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== the Debian package, installed and played"
scripts/package.sh
bash tests/install/installed.sh build/package/grindlemoor_*_amd64.deb

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
build build/asan -DCMAKE_BUILD_TYPE=Debug -DGM_SANITIZE=ON -DGM_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

if ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "== short fuzz runs"
  build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DGM_FUZZ=ON -DGM_TESTS=OFF -DGM_BENCH=OFF
  for f in build/fuzz/fuzz_*; do
    name=$(basename "$f"); name=${name#fuzz_}
    work=build/fuzz/corpus-$name
    mkdir -p "$work"
    seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
    echo "-- fuzzing $name for ${GM_FUZZ_SECONDS:-30} s"
    "$f" -max_total_time="${GM_FUZZ_SECONDS:-30}" -print_final_stats=1 "$work" "${seeds[@]}" > "build/fuzz/$name.log" 2>&1 \
      || { tail -40 "build/fuzz/$name.log"; exit 1; }
    grep -E 'stat::number_of_executed_units' "build/fuzz/$name.log" || true
  done
fi

echo "== Windows: cross-built with mingw-w64, the test programs and the unzipped program under wine"
GM_WERROR=ON scripts/windows.sh --tests
tests/wine/run.sh build/test/game

# ---- browser: built with emscripten, played in headless Chromium (scripts/web.sh, tests/web/run.sh)
echo "== browser: built with emscripten, played in headless Chromium through puppeteer-core"
GM_WERROR=ON scripts/web.sh
tests/web/run.sh dist/grindlemoor-web
# ---- end of the browser stage
