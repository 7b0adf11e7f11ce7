#!/usr/bin/env bash
# Builds the Debian package of the game: build/package/grindlemoor_<version>_amd64.deb, compiled with
# Debian's own hardening flags.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
dir=build/package
mkdir -p build  # a fresh clone has none yet, and the configure log goes there first
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DGM_WERROR=OFF -DGM_TESTS=OFF -DGM_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >"$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)"
rm -f "$dir"/grindlemoor_*.deb
(cd "$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
ls "$dir"/grindlemoor_*.deb
