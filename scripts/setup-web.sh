#!/usr/bin/env bash
# Installs what building the program for the browser and testing it in headless Chromium needs on
# Debian 12, then builds, once, into build-web-deps/:
#   - libjpeg-turbo's static library and headers for WebAssembly (prefix/), from Debian's own
#     source package at the version of the Linux library, without SIMD code, which WebAssembly
#     has none of;
#   - GoogleTest for WebAssembly (prefix/), from the googletest package's sources;
#   - a native djpeg from the same libjpeg-turbo source, also without SIMD (native/bin/djpeg): the
#     independent decoder the browser tests compare against, following the same C code path as
#     the browser's decoder (the SIMD build's float inverse DCT gives other pixels).
# A library is rebuilt only when its stamp is missing or names another version. Each library's
# build says one line and how far it has got; its output goes to a log under build-logs/.
# It also fetches what the tests take from npm (axe-core, pinned and hash-checked by
# tests/web/package-lock.json) into build-web-deps/npm/, so that the tests need no network;
# `setup-web.sh --site`, for building and serving the site alone, goes on without it where it
# cannot be fetched.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build-web-deps
prefix=$deps/prefix
native=$deps/native

packages=(
    # the compiler, with its CMake toolchain; a native compiler for the reference decoder
    emscripten cmake make gcc g++
    # the layout compiler runs on the build machine, built with its libjpeg
    libjpeg62-turbo-dev
    # the library sources: GoogleTest's; libjpeg-turbo's are fetched and patched as Debian does
    googletest patch xz-utils
    # the browser and its DevTools driver (Debian's Python, not another one on the PATH)
    chromium python3 python3-websocket
    # the screenshots decoded
    imagemagick
    # the window font's stand-in, which the page ships
    fonts-dejavu-core
    # the page read by the screen reader: an X session, its keys, the accessibility bus, Orca
    xvfb openbox xdotool x11-utils dbus at-spi2-core orca speech-dispatcher
)

site_only=false
[[ ${1:-} == --site ]] && site_only=true

source scripts/debian-packages.sh
install_missing setup-web "${packages[@]}"

# Chromium's sandbox is made of user namespaces where the system lets a user make them; where it
# does not (a chroot, many containers) only Chromium's setuid helper can make it. As root the
# browser runs without its sandbox, as Chromium requires.
userns_usable() {
    /usr/bin/python3 - <<'EOF'
import ctypes, os, sys
pid = os.fork()
if pid == 0:
    os._exit(0 if ctypes.CDLL(None, use_errno=True).unshare(0x10000000) == 0 else 1)
sys.exit(1 if os.waitpid(pid, 0)[1] else 0)
EOF
}
if [[ $(id -u) -ne 0 ]] && ! userns_usable; then
    echo "setup-web: this system lets no user make namespaces, which Chromium's sandbox is made" \
        "of; its setuid helper, chromium-sandbox, makes it instead"
    install_missing setup-web chromium-sandbox
fi

# Emscripten runs its optimiser under Node, which finds Debian's modules only when it is Debian's
# own Node; another Node on the PATH needs to be told where they are.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mkdir -p "$deps"
# Two set-ups at once (two checkouts' test runs) take turns; the second then finds the stamps.
exec 9>"$deps/.lock"
flock 9

emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)

# cmake_install NAME SOURCE TARGET CONFIGURE... -- ARGS...: configures (through CONFIGURE,
# emcmake for WebAssembly) and builds one library, as a stage with its output in a log. TARGET
# "install" builds all of it and installs it; any other builds that target alone, in
# $deps/work/NAME-build, whose files the caller takes.
cmake_install() {
    local name=$1 source=$2 target=$3 build=$deps/work/$1-build configure=()
    shift 3
    while [[ $1 != -- ]]; do configure+=("$1"); shift; done
    shift
    stage setup-web "building $name" "$(stage_log "setup-web-$name")" progress_build \
        cmake_steps "$source" "$build" "$target" "${configure[@]}" -- "$@" || exit 1
}

# cmake_steps SOURCE BUILD TARGET CONFIGURE... -- ARGS...: one library's configure and build, and
# its install for TARGET "install".
cmake_steps() {
    local source=$1 build=$2 target=$3 configure=()
    shift 3
    while [[ $1 != -- ]]; do configure+=("$1"); shift; done
    shift
    "${configure[@]}" cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF "$@" || return
    if [[ $target == install ]]; then
        cmake --build "$build" -j"$(nproc)" && cmake --install "$build"
    else
        cmake --build "$build" -j"$(nproc)" --target "$target"
    fi
}

build_libjpeg() {
    local version=$1 source
    echo "setup-web: libjpeg-turbo $version without SIMD, for WebAssembly into $prefix and" \
        "natively into $native"
    rm -rf "$deps/work"
    mkdir -p "$deps/work"
    source=$(unpack_libjpeg_source setup-web "$version" "$deps/work")
    # Only what is used is built: for WebAssembly the static library and its headers, natively
    # djpeg. CMake's measure of a type's size misreads Emscripten's output, so the sizes of
    # wasm32 are given.
    cmake_install libjpeg-turbo-wasm "$source" jpeg-static emcmake -- \
        -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_SIMD=0 -DWITH_TURBOJPEG=0 \
        -DHAVE_SIZE_T:INTERNAL=TRUE -DSIZE_T:INTERNAL=4 \
        -DHAVE_UNSIGNED_LONG:INTERNAL=TRUE -DUNSIGNED_LONG:INTERNAL=4
    local wasm=$deps/work/libjpeg-turbo-wasm-build
    install -D -m 644 "$wasm/libjpeg.a" "$prefix/lib/libjpeg.a"
    install -D -m 644 -t "$prefix/include" "$wasm/jconfig.h" "$source/jerror.h" \
        "$source/jmorecfg.h" "$source/jpeglib.h"
    cmake_install libjpeg-turbo-native "$source" djpeg-static -- \
        -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_SIMD=0 -DWITH_TURBOJPEG=0
    install -D -m 755 "$deps/work/libjpeg-turbo-native-build/djpeg-static" "$native/bin/djpeg"
    rm -rf "$deps/work"
}

build_googletest() {
    echo "setup-web: GoogleTest $1 for WebAssembly (static: gtest, gtest_main) into $prefix"
    rm -rf "$deps/work"
    mkdir -p "$deps/work"
    cmake_install googletest /usr/src/googletest install emcmake -- \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_CXX_FLAGS=-fexceptions
    rm -rf "$deps/work"
}

# libjpeg62-turbo is the library the Linux program links; its source package is libjpeg-turbo.
jpeg_version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo)
build_once "$deps" libjpeg-turbo "libjpeg-turbo $jpeg_version emscripten $emscripten_version" \
    build_libjpeg "$jpeg_version"

gtest_version=$(dpkg-query -W -f='${Version}' googletest)
build_once "$deps" googletest "googletest $gtest_version emscripten $emscripten_version" \
    build_googletest "$gtest_version"

# The tests' judges from npm, fetched once, checked against the lock's hashes.
if ! /usr/bin/python3 tests/web/fetch_locked.py tests/web "$deps/npm/tests-web"; then
    if $site_only; then
        echo "setup-web: the site needs none of it; the browser tests will say so until it is" \
            "fetched" >&2
    else
        exit 1
    fi
fi
