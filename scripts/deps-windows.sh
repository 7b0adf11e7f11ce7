#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its wine tests need; does nothing when all are there.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  cmake ninja-build dpkg-dev gpgv debian-archive-keyring ca-certificates
  wine64 wine
  zip unzip fonts-dejavu-core
  xvfb xauth xdotool
)

source "$(dirname "$0")/install-missing.sh"
install_missing "${packages[@]}"
