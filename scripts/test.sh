#!/usr/bin/env bash
# Runs every test: the portable core natively (with AddressSanitizer and
# UBSan), and the tests of the code that runs threads again under
# ThreadSanitizer; then builds grabnook.exe (i686, the product) and the same sources
# for x86_64, whose program and tests run under Wine on a display and in a
# Wine prefix of their own. The 64-bit build is the one tested because 32-bit
# Wine needs a kernel that executes 32-bit programs, which not every machine
# has.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

scripts/install-deps.sh

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

scripts/win32-deps.sh i686
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
scripts/check-imports.sh build/win32/src/grabnook.exe

scripts/win32-deps.sh x86_64
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$jobs"

source scripts/wine-session.sh
trap wine_session_stop EXIT
wine_session_start "$root/build/wine-test-prefix"
# Tests that drive windows share one display, so they run one at a time.
sixteen_bit='^SixteenBitDisplay\.'
ctest --preset win64 -E "$sixteen_bit"
wine_session_stop

# The same prefix on a 16-bit display, for what only such a screen shows.
WINE_SESSION_DEPTH=16 wine_session_start "$root/build/wine-test-prefix"
ctest --preset win64 -R "$sixteen_bit"
