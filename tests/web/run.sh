#!/usr/bin/env bash
# Plays the browser version (the folder scripts/web.sh writes) in Debian's headless Chromium, driven
# by puppeteer-core: installs the pinned puppeteer-core (package-lock.json) once into a cache folder
# outside the clone, then runs play.cjs on a scratch browser profile.
# Usage: tests/web/run.sh [DIST_FOLDER]   (default dist/grindlemoor-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dist=$(cd "${1:-$root/dist/grindlemoor-web}" && pwd)
cache=${GM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grindlemoor-web}
modules=$cache/node-$(cat "$here/package.json" "$here/package-lock.json" | sha256sum | cut -c1-16)

mkdir -p "$cache"
exec 9>"$cache/.node-lock"
flock 9
if [ ! -f "$modules/complete" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  # puppeteer-core downloads no browser; the scripts of the packages are not needed either.
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  touch "$modules/complete"
fi
exec 9>&-

work=$(mktemp -d /tmp/grindlemoor-web-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/profile"
# A save of the largest field, made by the Linux build's own writer when that build is there.
big=
bigsave=${GM_BIGSAVE:-$root/build/test/bigsave}
if [ -x "$bigsave" ]; then
  big=$work/big
  "$bigsave" "$(dirname "$bigsave")/game" "$big"
fi
NODE_PATH="$modules/node_modules" GM_WEB_DIST="$dist" GM_WEB_PROFILE="$work/profile" GM_WEB_BIGSAVE="$big" \
  node "$here/play.cjs"
