#!/usr/bin/env bash
# Cross-builds the static Windows libraries that grabnook.exe and its Wine
# tests link (libdeflate, libjpeg-turbo, libtiff, OpenJPEG, libpng,
# GoogleTest) from Debian's source packages, for i686 (the product, into
# build/win32-deps) or x86_64 (the Wine test build, into build/win64-deps);
# `native` builds only the patched libdeflate, for the native builds, into
# build/native-deps, and `fuzz` the same with clang and the sanitizers (no
# libFuzzer coverage: its byte loops would run several times slower), for
# the fuzz targets, into build/fuzz-deps:
#   scripts/win32-deps.sh [i686|x86_64|native|fuzz]
# zlib comes from the MinGW zlib package. Each library is built once per
# version; logs go to build/<prefix>-logs. Next to each library's archives,
# <prefix>/notices/<library> keeps its Debian source's version and licence
# files, from which the release's third-party notices are made.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
arch=${1:-i686}
# cc and ar: the tools of the matching CMake toolchain file, for libdeflate's Makefile.
case $arch in
    i686) deps=win32-deps cc=i686-w64-mingw32-gcc-win32 ar=i686-w64-mingw32-ar ;;
    x86_64) deps=win64-deps cc=x86_64-w64-mingw32-gcc-posix ar=x86_64-w64-mingw32-ar ;;
    native) deps=native-deps cc=gcc ar=ar ;;
    fuzz) deps=fuzz-deps cc=clang ar=ar cflags="-g -fsanitize=address,undefined -fno-omit-frame-pointer" ;;
    *) echo "usage: $0 [i686|x86_64|native|fuzz]" >&2; exit 2 ;;
esac
prefix=$root/build/$deps
sources=$root/build/win32-deps-src
work=$root/build/$deps-build
logs=$root/build/$deps-logs
stamps=$prefix/stamps
toolchain=$root/cmake/mingw-$arch.cmake
jobs=$(nproc)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

mkdir -p "$sources" "$work" "$logs" "$stamps"
# Developers share this checkout: one run at a time.
exec 9>"$root/build/win32-deps.lock"
flock 9

log=""
fail() {
    echo "$deps: $1 FAILED; last lines of ${log#"$root"/}:" >&2
    tail -n 40 "$log" >&2
    exit 1
}

# Runs a command with its output in the current library's log.
logged() {
    "$@" >>"$log" 2>&1 || fail "$current"
}

# apt-get source needs a deb-src entry: derive one from the machine's own
# Debian entries so no mirror is named here.
ensure_source_index() {
    apt-get source --print-uris -qq libjpeg-turbo >/dev/null 2>&1 && return
    if ! apt-get indextargets --format '$(CREATED_BY)' | grep -qx Sources; then
        local dir=/etc/apt/sources.list.d
        if [ -f "$dir/debian.sources" ]; then
            sed -E 's/^Types:.*/Types: deb-src/' "$dir/debian.sources" |
                $SUDO tee "$dir/grabnook-deb-src.sources" >/dev/null
        elif [ -f /etc/apt/sources.list ]; then
            sed -En 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list |
                $SUDO tee "$dir/grabnook-deb-src.list" >/dev/null
        else
            echo "$deps: no Debian apt source to derive a deb-src entry from" >&2
            exit 1
        fi
    fi
    logged $SUDO apt-get update -q
}

# fetch PACKAGE VERSION: unpacks Debian's source of PACKAGE at upstream
# VERSION and sets $tree to it. The newest security revision's .dsc can be
# missing from the archive while the index lists it (tiff, libpng), so each
# Debian revision of VERSION is tried, newest first.
fetch() {
    local package=$1 version=$2
    tree=$sources/$package-$version
    [ -e "$tree/.fetched" ] && return
    ensure_source_index
    rm -rf "$tree"
    local revision
    for revision in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -urV); do
        [ "$(sed -E 's/^[0-9]+://; s/-[^-]*$//' <<<"$revision")" = "$version" ] || continue
        if (cd "$sources" && apt-get source -q "$package=$revision") >>"$log" 2>&1; then
            [ -d "$tree" ] || { echo "expected $tree from $package $revision" >>"$log"; fail "$current"; }
            touch "$tree/.fetched"
            return
        fi
    done
    echo "no Debian source of $package $version could be fetched" >>"$log"
    fail "$current"
}

# build SOURCE_TREE CMAKE_OPTION...: configures, builds and installs the
# current library into the prefix, from a clean build folder.
build() {
    local tree_dir=$1
    shift
    local dir=$work/$name
    rm -rf "$dir"
    # File names in the code relative to the checkout, as in our own (see CMakeLists.txt).
    logged cmake -S "$tree_dir" -B "$dir" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGRABNOOK_DEPS_PREFIX="$prefix" \
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$root=." -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root=." \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
    logged cmake --build "$dir" -j "$jobs"
    logged cmake --install "$dir"
}

# What every library's build shares beyond its version: stamps carry it, so a
# change here rebuilds them all (file paths mapped, notices kept).
recipe=mapped-paths-notices

# library NAME VERSION: true when NAME at VERSION still has to be built.
library() {
    name=$1
    current="$1 $2"
    stamp=$stamps/$1-$2-$recipe
    log=$logs/$1.log
    tree=""
    patches=()
    if [ -e "$stamp" ]; then
        echo "$deps: $current up to date"
        return 1
    fi
    : >"$log"
    started=$SECONDS
}

# keep_notices [FILE...]: copies the current library's licence texts from its
# Debian source tree into the prefix: debian/copyright, the upstream licence
# files at the top of the tree, and the FILEs its licence points to. The
# archives it installed, the Debian source's name and version and the patches
# of ours it was built with ($patches) go with them.
keep_notices() {
    local dir=$prefix/notices/$name
    rm -rf "$dir"
    mkdir -p "$dir/texts/debian"
    cp "$tree/debian/copyright" "$dir/texts/debian/"
    find "$tree" -maxdepth 1 -type f \( -iname 'licen[cs]e*' -o -iname 'copying*' -o -iname 'copyright*' \) \
        -exec cp -t "$dir/texts" {} +
    local file
    for file in "$@"; do cp "$tree/$file" "$dir/texts/"; done
    dpkg-parsechangelog -l "$tree/debian/changelog" -S Source >"$dir/source"
    dpkg-parsechangelog -l "$tree/debian/changelog" -S Version >>"$dir/source"
    sed -n 's|.*/||; /\.a$/p' "$work/$name/install_manifest.txt" | sort >"$dir/archives"
    [ ${#patches[@]} -eq 0 ] || printf '%s\n' "${patches[@]}" >"$dir/patches"
}

# built [FILE...]: marks the current library built, replacing the stamp of an
# older version; one from a Debian source keeps its notices (see keep_notices).
built() {
    [ -z "$tree" ] || keep_notices "$@"
    rm -f "$stamps/$name"-*
    touch "$stamp"
    echo "$deps: $current built in $((SECONDS - started)) s"
}

# The PNG writer's deflate. Patched (see the patch's own note) so a stream
# can be deflated in pieces on several threads; the stamp names the patch,
# and that its notices name it too.
# 1.14 has only a Makefile; the static library alone is built and installed.
patch=scripts/patches/libdeflate-1.14-pieces.patch
if library libdeflate 1.14-pieces-$(sha1sum <"$root/$patch" | cut -c1-8)-named; then
    patches=("$patch")
    fetch libdeflate 1.14
    dir=$work/$name
    rm -rf "$dir"
    cp -a "$tree" "$dir"
    logged patch -d "$dir" -p1 -i "$root/$patch"
    # For MinGW the Makefile would call it libdeflatestatic.lib.
    logged make -C "$dir" -j "$jobs" CC="$cc" AR="$ar" ${cflags:+"CFLAGS=$cflags"} STATIC_LIB_SUFFIX=.a libdeflate.a
    logged install -D -m 644 "$dir/libdeflate.a" "$prefix/lib/libdeflate.a"
    logged install -D -m 644 "$dir/libdeflate.h" "$prefix/include/libdeflate.h"
    # What was installed, listed as a CMake install lists it (for keep_notices).
    echo "$prefix/lib/libdeflate.a" >"$dir/install_manifest.txt"
    built
fi

# The native and fuzz builds take only libdeflate from here.
[ "$arch" != native ] && [ "$arch" != fuzz ] || exit 0

if library libjpeg-turbo 2.1.5-source-dated; then
    fetch libjpeg-turbo 2.1.5
    # REQUIRE_SIMD: without nasm the build would quietly drop the SIMD code.
    # The version text the library carries names a build date: that of its
    # Debian source, so a build on another day gives the same bytes.
    build "$tree" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
        -DBUILD="$(date -u -d "@$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Timestamp)" +%Y%m%d)"
    # LICENSE.md gives the IJG licence of the libjpeg code by naming README.ijg.
    built README.ijg
fi

if library tiff 4.5.0; then
    fetch tiff 4.5.0
    # Only LZW is needed; every other codec off, or libtiff links what it finds.
    build "$tree" \
        -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF \
        -Djpeg=OFF -Dold-jpeg=OFF -Djpeg12=OFF -Dzlib=OFF -Dpixarlog=OFF \
        -Dlibdeflate=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF \
        -Dlzw=ON
    built
fi

# The stamp names the build's own allocator: msvcrt's _aligned_malloc family
# is missing from Windows 2000, so OpenJPEG is told it has none and uses its
# portable aligned allocation over malloc.
if library openjpeg2 2.5.0-own-aligned-alloc; then
    fetch openjpeg2 2.5.0
    build "$tree" \
        -DBUILD_STATIC_LIBS=ON -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF -DBUILD_DOC=OFF \
        -DOPJ_HAVE__ALIGNED_MALLOC=OFF
    built
fi

# The rest serves only the tests, which run on the x86_64 build.
[ "$arch" = x86_64 ] || exit 0

if library libpng1.6 1.6.39; then
    fetch libpng1.6 1.6.39
    build "$tree" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    built
fi

googletest=/usr/src/googletest
gtest_version=$(sed -En 's/^set\(GOOGLETEST_VERSION ([0-9.]+)\)/\1/p' "$googletest/CMakeLists.txt")
if library googletest "$gtest_version"; then
    build "$googletest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
    built
fi
