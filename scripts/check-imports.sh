#!/usr/bin/env bash
# Compares what the 32-bit program imports, DLL by DLL and name by name, with
# the list of imports known to exist on Windows 2000. A new import fails
# until someone has checked that Windows 2000 has it and added it to the list.
#   scripts/check-imports.sh PROGRAM.exe
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
program=$1
allowed=scripts/windows2000-imports.txt

# Each imported name stands on a line of its own below its DLL's name:
# address, hint, name.
actual=$(i686-w64-mingw32-objdump -p "$program" | awk '
    /^[[:space:]]*DLL Name:/ { dll = tolower($3); next }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ { print dll, $3 }
' | sort -u)
[ -n "$actual" ] || { echo "no imports read from $program" >&2; exit 1; }

unlisted=$(comm -23 <(echo "$actual") <(grep -v '^#' "$allowed" | sed '/^$/d' | sort -u))
if [ -n "$unlisted" ]; then
    echo "$program imports what $allowed does not list as present on Windows 2000:" >&2
    echo "$unlisted" | sed 's/^/  /' >&2
    exit 1
fi
echo "imports: $(echo "$actual" | wc -l) names, all on the Windows 2000 list"
