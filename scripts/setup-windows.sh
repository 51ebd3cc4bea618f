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

mapfile -t installed < <(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' "${packages[@]}" \
    2>/dev/null | sed -n 's/^ii *//p')
missing=()
for p in "${packages[@]}"; do
    [[ " ${installed[*]} " == *" $p "* ]] || missing+=("$p")
done

if ((${#missing[@]})); then
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "setup-windows: installing packages needs root or sudo, and neither is available;" \
                "as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

mkdir -p "$deps"
# Two set-ups at once (two checkouts' test runs) take turns; the second then finds the stamps.
exec 9>"$deps/.lock"
flock 9

# is_built NAME KEY: whether NAME was built from KEY (its source version and this toolchain).
is_built() { [[ -f $deps/$1.stamp && $(<"$deps/$1.stamp") == "$2" ]]; }
toolchain_key=$(sha256sum "$toolchain" | cut -c1-16)

# cmake_install NAME SOURCE ARGS...: configures, builds and installs one library into the prefix.
# Its output goes to a log, named when a step fails; the work folder is kept then.
cmake_install() {
    local name=$1 source=$2 build=$deps/work/$1-build log=$deps/work/$1.log
    shift 2
    if ! { cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCIPHERDISK_WINDOWS_DEPS="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$build" -j"$(nproc)" && cmake --install "$build"; } >"$log" 2>&1; then
        echo "setup-windows: building $name for MinGW failed; see $log" >&2
        exit 1
    fi
}

# Fetches Debian's libjpeg-turbo source package of the given version into $deps/work/source
# through a private deb-src list made from the machine's own sources, so that neither root nor a
# change to the machine's apt set-up is needed.
fetch_libjpeg_source() {
    local version=$1 apt=$deps/work/apt
    mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/work/source"
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >"$apt/sources/debian-src.sources"
    fi
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt/sources/debian-src.list"
    fi
    local options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -qq)
    # As root apt would hand the download to its unprivileged user, who may not write here.
    if [[ $(id -u) -eq 0 ]]; then options+=(-o APT::Sandbox::User=root); fi
    if ! apt-get "${options[@]}" --error-on=any update ||
        ! (cd "$deps/work/source" &&
            apt-get "${options[@]}" source --download-only "libjpeg-turbo=$version"); then
        echo "setup-windows: could not fetch Debian's source package libjpeg-turbo $version" \
            "(the Linux library's version) through deb-src entries made from the machine's apt" \
            "sources; check that those sources are reachable and still hold that version." >&2
        exit 1
    fi
}

build_libjpeg() {
    local version=$1 upstream
    upstream=${version#*:}
    upstream=${upstream%-*}
    echo "Building libjpeg-turbo $version for MinGW (static, SIMD) into $prefix"
    rm -rf "$deps/work"
    mkdir -p "$deps/work"
    fetch_libjpeg_source "$version"
    local source=$deps/work/libjpeg-turbo-$upstream
    tar -xzf "$deps/work/source/libjpeg-turbo_$upstream.orig.tar.gz" -C "$deps/work"
    tar -xJf "$deps/work/source/libjpeg-turbo_${version#*:}.debian.tar.xz" -C "$source"
    # Debian's patches, so that this library is the Linux one's code, fixes included.
    while read -r patch _; do
        [[ -z $patch || $patch == \#* ]] && continue
        patch -s -p1 -d "$source" <"$source/debian/patches/$patch"
    done <"$source/debian/patches/series"
    cmake_install libjpeg-turbo "$source" -DENABLE_SHARED=0 -DENABLE_STATIC=1 \
        -DWITH_SIMD=1 -DREQUIRE_SIMD=1 -DWITH_TURBOJPEG=0
    rm -rf "$deps/work"
}

build_googletest() {
    echo "Building GoogleTest $1 for MinGW (static: gtest, gtest_main, gmock) into $prefix"
    rm -rf "$deps/work"
    mkdir -p "$deps/work"
    cmake_install googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
    rm -rf "$deps/work"
}

# libjpeg62-turbo is the library the Linux program links; its source package is libjpeg-turbo.
jpeg_version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo)
jpeg_key="libjpeg-turbo $jpeg_version $toolchain_key"
if ! is_built libjpeg-turbo "$jpeg_key"; then
    rm -f "$deps/libjpeg-turbo.stamp"
    build_libjpeg "$jpeg_version"
    echo "$jpeg_key" >"$deps/libjpeg-turbo.stamp"
fi

gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_key="googletest $gtest_version $toolchain_key"
if ! is_built googletest "$gtest_key"; then
    rm -f "$deps/googletest.stamp"
    build_googletest "$gtest_version"
    echo "$gtest_key" >"$deps/googletest.stamp"
fi
