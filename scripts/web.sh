#!/usr/bin/env bash
# Builds the browser version with emscripten: dist/grindlemoor-web/ (the page, grindlemoor.js and
# .wasm, the content pack in grindlemoor.data, the font, the licences) and dist/grindlemoor-web.zip.
# Usage: scripts/web.sh [--serve [PORT]]   (--serve then serves the folder on 127.0.0.1, by default
# on port 8025, until interrupted). GM_WERROR=ON makes warnings errors, as ./test.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
port=8025
if [ "${1:-}" = "--serve" ]; then
  serve=1
  port=${2:-$port}
fi
scripts/deps-web.sh
prefix=$(scripts/web-deps.sh)
# Debian's emcc runs its JavaScript tools with the machine's node, which must find Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
build=build/web
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" ${GM_WERROR:+-DGM_WERROR="$GM_WERROR"} -DGM_TESTS=OFF -DGM_BENCH=OFF >/dev/null
cmake --build "$build" -j "${GM_JOBS:-$(nproc)}"

out=dist/grindlemoor-web
rm -rf "$out"
mkdir -p "$out/fonts" "$out/licences"
cp platform/web/index.html "$out/"
cp "$build/game/grindlemoor.js" "$build/game/grindlemoor.wasm" "$build/game/grindlemoor.data" "$out/"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$out/fonts/"
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/licences/DejaVuSans.txt"
cp packaging/copyright "$out/licences/grindlemoor.txt"
cp "$prefix"/licences/*.txt "$out/licences/"
# The C and C++ libraries and the JavaScript runtime emscripten links into the program.
cp /usr/share/doc/emscripten/copyright "$out/licences/emscripten.txt"
{
  echo '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Grindlemoor: licences</title></head><body>'
  echo '<h1>Licences</h1><p>The game and the libraries and font the page is built with:</p><ul>'
  for f in "$out"/licences/*.txt; do
    n=$(basename "$f")
    echo "<li><a href=\"$n\">${n%.txt}</a></li>"
  done
  echo '</ul></body></html>'
} >"$out/licences/index.html"

mkdir -p dist
rm -f dist/grindlemoor-web.zip
(cd dist && zip -q -r -X -9 grindlemoor-web.zip grindlemoor-web)
echo "$out: $(du -sh "$out" | cut -f1); dist/grindlemoor-web.zip: $(du -h dist/grindlemoor-web.zip | cut -f1)"

if [ "$serve" = 1 ]; then
  echo "Serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
