#!/usr/bin/env bash
# Builds Grabnook and starts the product, the 32-bit grabnook.exe, under Wine:
# on the current X display, or on a virtual display of its own when none is
# set. 32-bit programs run on the kernel itself where it executes them, and
# under qemu-i386 in a private namespace where it cannot (with-wine32.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh
scripts/win32-deps.sh i686
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" --target grabnook
# The demonstration driver is a 64-bit test program.
scripts/win32-deps.sh x86_64
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$jobs" --target demo

exec scripts/with-wine32.sh scripts/start-under-wine.sh
