#!/usr/bin/env bash
# Builds the product, the 32-bit grabnook.exe, and packs the release:
# build/release/grabnook-<version>-win32.zip with the program, README.txt,
# THIRD-PARTY-NOTICES.txt and SHA256SUMS. Two runs on the same commit give
# the same bytes: times come from SOURCE_DATE_EPOCH, by default the commit's
# (the build decides which, and the zip takes the program's time).
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh
scripts/win32-deps.sh i686
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)"

# The folder holds the release of this build only. Debian's interpreter: the
# zip's entries are deflated by its zlib module, so by Debian's zlib, whatever
# other python3 comes first on PATH.
rm -rf "$root/build/release"
/usr/bin/python3 -B packaging/package.py \
    --program "$root/build/win32/src/grabnook.exe" --map "$root/build/win32/src/grabnook.map" \
    --deps-prefix "$root/build/win32-deps" --readme packaging/README.txt \
    --windres i686-w64-mingw32-windres --epoch "$(cat "$root/build/win32/source-date-epoch")" --out-dir "$root/build/release"
