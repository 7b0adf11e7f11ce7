#!/usr/bin/env bash
# Builds the Windows program with mingw-w64 and writes dist/grindlemoor-windows-x64.zip.
# Usage: scripts/windows.sh [--tests]   (--tests also builds the test programs, for ./test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
[ "${1:-}" = "--tests" ] && tests=ON
scripts/deps-windows.sh
prefix=$(scripts/windows-deps.sh)
build=build/windows
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DGM_WIN_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DGM_WERROR="${GM_WERROR:-OFF}" -DGM_BENCH=OFF \
  -DGM_TESTS="$tests" -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
cmake --build "$build" -j "$(nproc)"

# The archive holds one folder, Grindlemoor, laid out as the program folder of the build.
stage=$build/zip/Grindlemoor
rm -rf "$build/zip"
mkdir -p "$stage/saves" "$stage/fonts" "$stage/licences"
cp -r "$build/game/Units" "$build/game/Missions" "$build/game/sounds" "$stage/"
cp "$build/game/"*.dll "$stage/"
for exe in grindlemoor.exe grindlemoor-check.exe; do
  x86_64-w64-mingw32-strip -o "$stage/$exe" "$build/game/$exe"
done
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$stage/fonts/"
sed 's/$/\r/' /usr/share/doc/fonts-dejavu-core/copyright >"$stage/fonts/LICENSE.txt"
for f in "$prefix"/licences/*.txt; do
  [ "$(basename "$f")" = googletest.txt ] || sed 's/$/\r/' "$f" >"$stage/licences/$(basename "$f")"
done
sed 's/$/\r/' docs/windows-readme.txt >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"

mkdir -p dist
rm -f dist/grindlemoor-windows-x64.zip
(cd "$build/zip" && zip -q -r -X -9 "$OLDPWD/dist/grindlemoor-windows-x64.zip" Grindlemoor)
echo "dist/grindlemoor-windows-x64.zip: $(du -h dist/grindlemoor-windows-x64.zip | cut -f1)"
