#!/usr/bin/env bash
# Installs what building and testing Grabnook needs on Debian 12. Skips the
# package manager when everything is already there. Where the kernel cannot
# execute the 32-bit Wine loader, it also installs the one package that lets
# the 32-bit product run anyway (see with-wine32.sh): qemu-user from
# bookworm-backports, pinned so that nothing else comes from there.
set -euo pipefail

packages=(
    cmake make g++ python3 pkg-config dpkg-dev git unzip
    libgtest-dev googletest libbenchmark-dev clang libclang-rt-14-dev libstb-dev
    zlib1g-dev libjpeg62-turbo-dev libtiff-dev libopenjp2-7-dev libpng-dev
    # Debian's unpatched libdeflate, which the tests hold our patched build to.
    libdeflate0
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev nasm
    wine wine64 wine32:i386 xvfb x11-utils x11-xserver-utils imagemagick
    libgl1-mesa-dri libglx-mesa0 libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
    # The fonts the windows are laid out in, which wine-session.sh puts in each prefix.
    fonts-wine
)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $SUDO dpkg --add-architecture i386
    fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Bookworm's own qemu 7.2 is too slow for Wine and crashes when threads end;
# the backported 10.0 runs it. Its qemu-user holds the static emulators and
# registers nothing; the registration is with-wine32.sh's, in a namespace.
/usr/lib/wine/wine --version >/dev/null 2>&1 && exit 0
qemu_version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
[ -n "$qemu_version" ] && dpkg --compare-versions "$qemu_version" ge 1:10 && exit 0

# The backports entry follows the machine's own Debian entry, so no mirror
# is named here.
list=/etc/apt/sources.list.d/grabnook-backports
entry=""
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    list=$list.sources
    entry=$(awk -v RS= -v ORS='\n\n' '/(^|\n)Suites:[^\n]*[[:space:]]bookworm([[:space:]]|\n|$)/' \
        /etc/apt/sources.list.d/debian.sources | sed -E 's/^Suites:.*/Suites: bookworm-backports/')
elif [ -f /etc/apt/sources.list ]; then
    list=$list.list
    entry=$(sed -En 's/^(deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+)[[:space:]]+bookworm[[:space:]]/\1 bookworm-backports /p' \
        /etc/apt/sources.list)
fi
[ -n "$entry" ] || { echo "No Debian bookworm entry in the apt sources to derive bookworm-backports from." >&2; exit 1; }
printf '%s\n' "$entry" | $SUDO tee "$list" >/dev/null
$SUDO tee /etc/apt/preferences.d/grabnook-backports >/dev/null <<'PIN'
Package: qemu-user
Pin: release n=bookworm-backports
Pin-Priority: 990

Package: *
Pin: release n=bookworm-backports
Pin-Priority: -1
PIN
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends qemu-user
