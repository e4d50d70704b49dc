#!/usr/bin/env bash
# Builds Grabnook and starts it under Wine: on the current X display, or on a
# virtual display of its own when none is set. The product is the 32-bit
# grabnook.exe; on a machine whose kernel cannot execute 32-bit programs (and
# so cannot run 32-bit Wine) the 64-bit build of the same sources runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh
source scripts/wine-session.sh
# The 64-bit build runs everywhere and carries the demonstration driver.
scripts/win32-deps.sh x86_64
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" --target grabnook demo
exe=build/win64/src/grabnook.exe
demo=build/win64/tests/e2e/demo.exe
if wine_runs_32bit; then
    scripts/win32-deps.sh i686
    cmake --preset win32 >/dev/null
    cmake --build --preset win32 -j "$(nproc)" --target grabnook
    exe=build/win32/src/grabnook.exe
else
    echo "This machine cannot run 32-bit programs: starting the 64-bit build of Grabnook."
fi

if [ -n "${DISPLAY:-}" ]; then
    wine_session_start "$root/build/wine-prefix" use-current-display
    echo "Grabnook runs on $DISPLAY: its icon is in the tray; Print Screen captures."
    exec "$WINELOADER" "$exe"
fi

trap wine_session_stop EXIT
wine_session_start "$root/build/wine-prefix"
GRABNOOK_EXE=$("$WINELOADER" winepath -w "$root/$exe")
export GRABNOOK_EXE
out=$root/build/demo
mkdir -p "$out"
# The demonstration starts Grabnook with File and PNG chosen, presses
# Shift+Print Screen once and waits for the capture.
"$WINELOADER" "$demo" start "$("$WINELOADER" winepath -w "$out")"
import -window root "$out/virtual-screen.png"
cat <<MSG
Grabnook runs on the virtual display $DISPLAY (no display of yours was set).
One demonstration press of Shift+Print Screen wrote its capture into
  $out
beside virtual-screen.png, a picture of the whole virtual screen now, with
Grabnook's main window opened from its tray icon.
Press Enter to exit Grabnook.
MSG
read -r _ || true
"$WINELOADER" "$demo" exit
