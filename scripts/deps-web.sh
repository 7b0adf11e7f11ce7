#!/usr/bin/env bash
# Installs the Debian packages the browser build and its test in headless Chromium need; does nothing
# when all are there. (npm comes from Debian only where no npm is installed already.)
set -euo pipefail

packages=(
  emscripten cmake ninja-build dpkg-dev gpgv debian-archive-keyring ca-certificates
  chromium nodejs python3 zip fonts-dejavu-core
)
command -v npm >/dev/null || packages+=(npm)

source "$(dirname "$0")/install-missing.sh"
install_missing "${packages[@]}"
