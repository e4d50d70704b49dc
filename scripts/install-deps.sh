#!/usr/bin/env bash
# Installs what building and testing Grabnook needs on Debian 12. Skips the
# package manager when everything is already there.
set -euo pipefail

packages=(
    cmake make g++ python3 pkg-config dpkg-dev
    libgtest-dev googletest libbenchmark-dev
    zlib1g-dev libjpeg62-turbo-dev libtiff-dev libopenjp2-7-dev libpng-dev
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev nasm
    wine wine64 wine32:i386 xvfb x11-utils imagemagick
    libgl1-mesa-dri libglx-mesa0 libgl1-mesa-dri:i386 libglx-mesa0:i386
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
