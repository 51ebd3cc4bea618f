#!/usr/bin/env bash
# Installs what cross-building the Windows program and testing it under Wine needs on Debian 12,
# then builds, once, the libraries that program links statically into build-windows-deps/prefix:
#   - libjpeg-turbo from Debian's own source package, at the version of the Linux library, with
#     its SIMD code (without it the float inverse DCT gives other pixels than on Linux);
#   - GoogleTest from the googletest package's sources.
# A library is rebuilt only when its stamp is missing or names another version.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build-windows-deps
prefix=$deps/prefix
toolchain=$root/cmake/toolchain-mingw.cmake

packages=(
    # the cross compiler (the -posix thread model), windres, and nasm for libjpeg-turbo's SIMD code
    g++-mingw-w64-x86-64-posix nasm cmake make
    # the library sources: GoogleTest's; libjpeg-turbo's are fetched and patched as Debian does
    googletest patch xz-utils
    # running the .exe files, the GUI ones in a virtual X session with a window manager
    wine64 xvfb openbox xdotool x11-utils x11-apps util-linux
    # checking what the program shows and holds: screenshots, the Linux decoder and the composite
    # made from the pictures, its resources
    imagemagick libjpeg-turbo-progs icoutils python3
    # the installer, and the zip's check
    nsis unzip
    # the Windows Installer package: wixl builds it, msitools reads and completes it, faketime
    # holds wixl's clock at the sources' date
    wixl msitools faketime
)

source scripts/debian-packages.sh
install_missing setup-windows "${packages[@]}"

mkdir -p "$deps"
# Two set-ups at once (two checkouts' test runs) take turns; the second then finds the stamps.
exec 9>"$deps/.lock"
flock 9

toolchain_key=$(sha256sum "$toolchain" | cut -c1-16)

# cmake_install NAME SOURCE ARGS...: configures, builds and installs one library into the prefix,
# as a stage with its output in a log.
cmake_install() {
    local name=$1 source=$2
    shift 2
    stage setup-windows "building $name for MinGW" "$(stage_log "setup-windows-$name")" \
        progress_build cmake_steps "$source" "$deps/work/$name-build" "$@" || exit 1
}

# cmake_steps SOURCE BUILD ARGS...: one library's configure, build and install.
cmake_steps() {
    local source=$1 build=$2
    shift 2
    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCIPHERDISK_WINDOWS_DEPS="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$build" -j"$(nproc)" && cmake --install "$build"
}

build_libjpeg() {
    local version=$1 source
    echo "setup-windows: libjpeg-turbo $version for MinGW (static, SIMD) into $prefix"
    rm -rf "$deps/work"
    mkdir -p "$deps/work"
    source=$(unpack_libjpeg_source setup-windows "$version" "$deps/work")
    cmake_install libjpeg-turbo "$source" -DENABLE_SHARED=0 -DENABLE_STATIC=1 \
        -DWITH_SIMD=1 -DREQUIRE_SIMD=1 -DWITH_TURBOJPEG=0
    rm -rf "$deps/work"
}

build_googletest() {
    echo "setup-windows: GoogleTest $1 for MinGW (static: gtest, gtest_main, gmock) into $prefix"
    rm -rf "$deps/work"
    mkdir -p "$deps/work"
    cmake_install googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
    rm -rf "$deps/work"
}

# libjpeg62-turbo is the library the Linux program links; its source package is libjpeg-turbo.
jpeg_version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo)
build_once "$deps" libjpeg-turbo "libjpeg-turbo $jpeg_version $toolchain_key" \
    build_libjpeg "$jpeg_version"

gtest_version=$(dpkg-query -W -f='${Version}' googletest)
build_once "$deps" googletest "googletest $gtest_version $toolchain_key" \
    build_googletest "$gtest_version"
