#!/usr/bin/env bash
# The Wine part of run.sh, run by with-wine32.sh: starts the built 32-bit
# grabnook.exe on the current X display, or, when none is set, on a virtual
# display with a demonstration capture and a picture of the screen.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
exe=$root/build/win32/src/grabnook.exe
demo=$root/build/win64/tests/e2e/demo.exe

source scripts/wine-session.sh
echo "The 32-bit grabnook.exe $(wine32_way)."

if [ -n "${DISPLAY:-}" ]; then
    wine_session_start "$root/build/wine-prefix" use-current-display
    echo "Grabnook runs on $DISPLAY: its icon is in the tray; Print Screen captures."
    exec "$WINELOADER" "$exe"
fi

trap wine_session_stop EXIT
wine_session_start "$root/build/wine-prefix"
GRABNOOK_EXE=$("$WINELOADER" winepath -w "$exe")
export GRABNOOK_EXE
out=$root/build/demo
mkdir -p "$out"
# The demonstration starts Grabnook with File and PNG chosen, presses
# Shift+Print Screen once, waits for the capture, opens the main window
# again and waits until it has painted.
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
