#!/usr/bin/env bash
# The Windows side of the test command, run by scripts/with-wine32.sh where
# 32-bit programs run: the end-to-end tests start the product, the 32-bit
# grabnook.exe, and drive it from the 64-bit test programs; the tests of the
# Win32 pieces run in the 64-bit test program. All share one Wine prefix on a
# virtual display of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
product=$root/build/win32/src/grabnook.exe
[ -f "$product" ] || { echo "build the product first: $product is missing" >&2; exit 1; }

source scripts/wine-session.sh
trap wine_session_stop EXIT
echo "Wine tests: the end-to-end tests start build/win32/src/grabnook.exe, the 32-bit product, which $(wine32_way)."
wine_session_start "$root/build/wine-test-prefix"
GRABNOOK_EXE=$("$WINELOADER" winepath -w "$product")
export GRABNOOK_EXE

# Tests that drive windows share one display, so they run one at a time.
sixteen_bit='^SixteenBitDisplay\.'
two_monitors='^TwoMonitors\.'
ctest --preset win64 -E "$sixteen_bit|$two_monitors"
wine_session_stop

# The same prefix on a 16-bit display, for what only such a screen shows.
WINE_SESSION_DEPTH=16 wine_session_start "$root/build/wine-test-prefix"
ctest --preset win64 -R "$sixteen_bit"
wine_session_stop

# And on a display of two monitors, the second one left of the primary.
WINE_SESSION_MONITORS=left-of-primary wine_session_start "$root/build/wine-test-prefix"
ctest --preset win64 -R "$two_monitors"
