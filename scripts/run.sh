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
if wine_runs_32bit; then
    arch=i686 preset=win32
else
    arch=x86_64 preset=win64
    echo "This machine cannot run 32-bit programs: starting the 64-bit build of Grabnook."
fi
scripts/win32-deps.sh "$arch"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target grabnook demo
exe=build/$preset/src/grabnook.exe
demo=build/$preset/tests/e2e/demo.exe

if [ -n "${DISPLAY:-}" ]; then
    wine_session_start "$root/build/wine-prefix" use-current-display
    echo "Grabnook runs on $DISPLAY: its icon is in the tray; Print Screen captures."
    exec "$WINELOADER" "$exe"
fi

trap wine_session_stop EXIT
wine_session_start "$root/build/wine-prefix"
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
