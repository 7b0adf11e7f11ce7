#!/usr/bin/env bash
# Builds the Windows libraries (FreeType, SDL2, SDL2_mixer, SDL2_ttf, googletest) from Debian's source
# packages into a cache outside the clone, once per set of versions and flags; prints the prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${GM_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grindlemoor-win}
toolchain=$root/cmake/mingw-w64.cmake
jobs=${GM_JOBS:-$(nproc)}

# Source package, the upstream version we build, and its CMake flags, in build order.
pkgs=(freetype libsdl2 libsdl2-mixer libsdl2-ttf googletest)
declare -A version=([freetype]=2.12.1 [libsdl2]=2.26.5 [libsdl2-mixer]=2.6.2 [libsdl2-ttf]=2.20.1
                    [googletest]=1.12.1)
declare -A flags=(
  [freetype]="-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON -DBUILD_SHARED_LIBS=OFF"
  [libsdl2]="-DSDL_TEST=OFF -DSDL_STATIC=OFF"
  [libsdl2-mixer]="-DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF"
  [libsdl2-ttf]="-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF"
  [googletest]="-DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF"
)

# The key: everything that changes what lands in the prefix.
key=$({
  for p in "${pkgs[@]}"; do echo "$p ${version[$p]} ${flags[$p]}"; done
  x86_64-w64-mingw32-g++-posix --version | head -1
  cmake --version | head -1
  cat "$toolchain"
  echo recipe 2
} | sha256sum | cut -c1-16)
dir=$cache/$key
prefix=$dir/prefix

source "$root/scripts/debian-sources.sh"
if library_cache_begin "$cache" "$dir"; then
  echo "$prefix"
  exit 0
fi
echo "Building the Windows libraries into $dir (once for these versions and flags)" >&2
debian_sources_init "$dir/apt"

for p in "${pkgs[@]}"; do
  debian_source "$dir/apt" "$p" "${version[$p]}" "$dir/src/$p/tree"
  # shellcheck disable=SC2086
  cmake -S "$dir/src/$p/tree" -B "$dir/build/$p" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DGM_WIN_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release ${flags[$p]} >&2
  cmake --build "$dir/build/$p" -j "$jobs" >&2
  cmake --install "$dir/build/$p" >&2
  # Debian's copyright file names every licence of the package; it travels with the DLLs.
  mkdir -p "$prefix/licences"
  cp "$dir/src/$p/tree/debian/copyright" "$prefix/licences/$p.txt"
done

library_cache_finish "$dir"
echo "$prefix"
