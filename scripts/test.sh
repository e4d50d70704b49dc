#!/usr/bin/env bash
# Runs every test: the portable core natively (with AddressSanitizer and
# UBSan), then the Windows program and its tests under Wine on a display and
# in a Wine prefix of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

scripts/install-deps.sh

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

scripts/win32-deps.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"

source scripts/wine-session.sh
trap wine_session_stop EXIT
wine_session_start "$root/build/wine-test-prefix"
# Tests that drive windows share one display, so they run one at a time.
ctest --preset win32
