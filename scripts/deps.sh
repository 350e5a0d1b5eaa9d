#!/usr/bin/env bash
# Installs what building and testing need on Debian, only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-private-dev qt6-svg-dev qt6-wayland libxcb1-dev libgl-dev
  clang libclang-rt-dev
  xvfb xauth x11-utils imagemagick xdotool weston
  libpng-dev librsvg2-bin desktop-file-utils appstream man-db lintian
  g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user
  g++-mingw-w64-x86-64-posix wine wine64 nsis icoutils googletest
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
