#!/usr/bin/env bash
# Builds grabnook.exe and starts it under Wine: on the current X display, or
# on a virtual display of its own when none is set.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh
scripts/win32-deps.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target grabnook

source scripts/wine-session.sh
if [ -n "${DISPLAY:-}" ]; then
    wine_session_start "$root/build/wine-prefix" use-current-display
    echo "Grabnook runs on $DISPLAY: its icon is in the tray; Print Screen captures."
    exec wine build/win32/src/grabnook.exe
fi

trap wine_session_stop EXIT
wine_session_start "$root/build/wine-prefix"
out=$root/build/demo
mkdir -p "$out"
wine build/win32/src/grabnook.exe &
app=$!
build/win32/tests/e2e/demo.exe "$(winepath -w "$out")"
import -window root "$out/virtual-screen.png" 2>/dev/null || xwd -root -silent > "$out/virtual-screen.xwd"
cat <<MSG
Grabnook runs on the virtual display $DISPLAY (no screen of yours was set).
One demonstration press of Shift+Print Screen wrote its capture to:
  $out
together with a picture of the virtual screen. Press Enter to stop Grabnook.
MSG
read -r _ || true
wine build/win32/tests/e2e/demo.exe --exit
wait "$app" || true
