#!/usr/bin/env bash
# Runs a command where 32-bit Windows programs run under Wine, so that the
# product, the 32-bit grabnook.exe, is what runs:
#   scripts/with-wine32.sh COMMAND [ARGUMENTS...]
# Where the kernel executes the 32-bit Wine loader, the command runs as it is.
# Where it cannot, the command runs in a private user and mount namespace in
# which qemu-i386 is registered for 32-bit programs; this kernel gives each
# user namespace its own register, so nothing outside the namespace changes.
# Every Wine process of a session must run inside the same namespace (the
# Wine server included), so the command should hold the whole session.
# The command finds the way taken in GRABNOOK_WINE32: "direct" or "emulated".
set -euo pipefail

loader=/usr/lib/wine/wine
rule=/usr/share/qemu/binfmt.d/qemu-i386.conf
register=/proc/sys/fs/binfmt_misc

cannot() {
    echo "This machine cannot run the 32-bit grabnook.exe: $1." >&2
    exit 1
}

runs_32bit_wine() {
    "$loader" --version >/dev/null 2>&1
}

if [ "${GRABNOOK_WINE32:-}" = entering-namespace ]; then
    mount -t binfmt_misc binfmt_misc "$register" ||
        cannot "binfmt_misc cannot be mounted in a private namespace"
    # The rule carries the F flag: the kernel opens qemu-i386 now, so the
    # interpreter is found wherever the program later runs.
    cat "$rule" >"$register/register" || cannot "qemu-i386 cannot be registered in a private namespace"
    runs_32bit_wine || cannot "the 32-bit Wine loader does not start under qemu-i386"
    export GRABNOOK_WINE32=emulated
    exec "$@"
fi

[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENTS...]" >&2; exit 2; }
[ -x "$loader" ] || cannot "32-bit Wine is not installed (scripts/install-deps.sh installs it)"

if runs_32bit_wine; then
    export GRABNOOK_WINE32=direct
    exec "$@"
fi

[ -f "$rule" ] || cannot "its kernel does not execute 32-bit code and qemu-i386 is not installed"
namespace=(unshare --user --map-root-user --mount --)
"${namespace[@]}" true 2>/dev/null ||
    cannot "its kernel does not execute 32-bit code and no private user namespace can be made"
GRABNOOK_WINE32=entering-namespace exec "${namespace[@]}" "$0" "$@"
