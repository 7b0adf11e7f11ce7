#!/usr/bin/env bash
# Builds the browser's libraries (FreeType, SDL2, SDL2_mixer, SDL2_ttf) with emscripten from Debian's
# source packages into a cache outside the clone, once per set of versions and flags; prints the prefix.
# (Emscripten's own ports download their sources, which these machines cannot and should not do.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${GM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grindlemoor-web}
jobs=${GM_JOBS:-$(nproc)}
# Debian's emcc runs its JavaScript tools with the machine's node, which must find Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Source package, the upstream version we build, and its CMake flags, in build order.
pkgs=(freetype libsdl2 libsdl2-mixer libsdl2-ttf)
declare -A version=([freetype]=2.12.1 [libsdl2]=2.26.5 [libsdl2-mixer]=2.6.2 [libsdl2-ttf]=2.20.1)
declare -A flags=(
  [freetype]="-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON"
  [libsdl2]="-DSDL_TEST=OFF"
  [libsdl2-mixer]="-DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF"
  [libsdl2-ttf]="-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF"
)

# The key: everything that changes what lands in the prefix.
key=$({
  for p in "${pkgs[@]}"; do echo "$p ${version[$p]} ${flags[$p]}"; done
  emcc --version 2>/dev/null | head -1
  cmake --version | head -1
  echo recipe 1
} | sha256sum | cut -c1-16)
dir=$cache/$key
prefix=$dir/prefix

source "$root/scripts/debian-sources.sh"
if library_cache_begin "$cache" "$dir"; then
  echo "$prefix"
  exit 0
fi
echo "Building the browser's libraries into $dir (once for these versions and flags)" >&2
debian_sources_init "$dir/apt"

for p in "${pkgs[@]}"; do
  debian_source "$dir/apt" "$p" "${version[$p]}" "$dir/src/$p/tree"
  # shellcheck disable=SC2086
  emcmake cmake -S "$dir/src/$p/tree" -B "$dir/build/$p" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" ${flags[$p]} >&2
  cmake --build "$dir/build/$p" -j "$jobs" >&2
  cmake --install "$dir/build/$p" >&2
  # Debian's copyright file names every licence of the package; it travels with the page.
  mkdir -p "$prefix/licences"
  cp "$dir/src/$p/tree/debian/copyright" "$prefix/licences/$p.txt"
done

library_cache_finish "$dir"
echo "$prefix"
