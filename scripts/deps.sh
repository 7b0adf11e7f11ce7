#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need; does nothing when all are there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  clang-14 libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream
)

source "$(dirname "$0")/install-missing.sh"
install_missing "${packages[@]}"
