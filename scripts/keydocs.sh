#!/usr/bin/env bash
# Writes the lists of keys in README.md and docs/windows-readme.txt anew from the key table
# (ui/keytable.cpp), through the test that checks them (ReadmeKeys in tests/ui/readme_keys_test.cpp).
# Works on a fresh clone: the build folder (build/test by default, as ./test.sh makes it) is configured
# when it is not there yet, and only the test program is built. Usage: scripts/keydocs.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
dir=${1:-build/test}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  mkdir -p "$(dirname "$dir")"
  cmake -S . -B "$dir" -G Ninja -DGM_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
fi
# The test writes into the source tree its build was configured from: that must be this one.
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt")
[ "$(cd "$source" && pwd -P)" = "$(pwd -P)" ] || { echo "$dir was configured from $source" >&2; exit 1; }
cmake --build "$dir" --target test_ui -j "${JOBS:-$(nproc)}"
GM_WRITE_README=1 "$dir/test_ui" --gtest_filter='ReadmeKeys*' --gtest_brief=1
git diff --stat -- README.md docs/windows-readme.txt
