#!/usr/bin/env bash
# Builds the release a second time in another folder, from a copy of the
# files git tracks here as they are on disk, its libraries too (from the
# Debian sources already fetched, also copied), and compares program and zip
# with this checkout's byte for byte. Run after scripts/package.sh.
#   scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

other=$(mktemp -d "${TMPDIR:-/tmp}/grabnook-again.XXXXXX")
trap 'rm -rf "$other"' EXIT
# A folder name of another length, so nothing can line up by chance.
copy=$other/second-build-of-grabnook
mkdir -p "$copy/build"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$copy"
cp -a build/win32-deps-src "$copy/build/"

# The copy is no git checkout: it gets this one's commit time.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
started=$SECONDS
"$copy/scripts/package.sh" >"$other/build.log" 2>&1 || { tail -n 40 "$other/build.log" >&2; exit 1; }
echo "second build in $((SECONDS - started)) s"

# same WHAT FIRST SECOND: cmp reports "differ: byte N" (from 1) or "EOF on
# FILE after byte N"; either way the first differing offset (from 0) follows.
same() {
    local report
    if report=$(cmp -- "$2" "$3" 2>&1); then
        echo "reproducible: $1, $(stat -c %s "$2") bytes identical"
        return 0
    fi
    local offset
    case $report in
        *"differ: byte "*) offset=$(($(sed -E 's/.*differ: byte ([0-9]+).*/\1/' <<<"$report") - 1)) ;;
        *"after byte "*) offset=$(sed -E 's/.*after byte ([0-9]+).*/\1/' <<<"$report") ;;
        *) echo "$report" >&2; return 1 ;;
    esac
    printf 'NOT reproducible: %s differs from offset %d (0x%x): %s\n' "$1" "$offset" "$offset" "$report" >&2
    return 1
}

status=0
same grabnook.exe build/win32/src/grabnook.exe "$copy/build/win32/src/grabnook.exe" || status=1
for zip in build/release/*.zip; do
    same "${zip##*/}" "$zip" "$copy/$zip" || status=1
done
exit $status
