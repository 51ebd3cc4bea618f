#!/usr/bin/env bash
# release.sh [linux] [windows]
# Builds the release of this checkout's last commit, from scratch, into
# build-release/cipherdisk-VERSION/: the Debian package (linux), the ZIP of the Windows program,
# its NSIS installer and its Windows Installer package (windows), by default all of them, and
# SHA256SUMS, the checksums of those files, which `sha256sum -c SHA256SUMS` checks.
#
# Anyone who builds the same commit this way gets the same bytes (scripts/reproducible.sh checks
# it): every time that a build would record is the last commit's (SOURCE_DATE_EPOCH), and the
# ZIP's local times are UTC's. The build folders are build-release/linux and build-release/windows.
#
# The set-up scripts install what the builds need first. CIPHERDISK_WINDOWS_DEPS may name the
# MinGW libraries' prefix that scripts/setup-windows.sh made in another checkout: that set-up is
# then not run again here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() {
    echo "usage: release.sh [linux] [windows]" >&2
    exit 2
}
linux=false windows=false
(($#)) || set -- linux windows
for platform in "$@"; do
    case $platform in
    linux) linux=true ;;
    windows) windows=true ;;
    *) usage ;;
    esac
done

# The release is the commit's: changes not committed would be in the artefacts but in no source.
if [[ -n $(git status --porcelain) ]]; then
    echo "release: the checkout has changes that are not committed; commit or stash them first:" >&2
    git status --short >&2
    exit 1
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
export TZ=UTC
version=$(sed -n 's/^project(cipherdisk VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "release: CMakeLists.txt names no version" >&2; exit 1; }
builds=$root/build-release
out=$builds/cipherdisk-$version
echo "release: cipherdisk $version from commit $(git rev-parse --short HEAD)" \
    "($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC'))"
rm -rf "$out"
mkdir -p "$out"

# step NAME COMMAND...: runs one step with its output in a log, which a failure shows.
step() {
    local name=$1 log=$builds/$1.log
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -30 "$log" >&2
        echo "release: $name failed; the whole output is in $log" >&2
        exit 1
    fi
}

if $linux; then
    bash scripts/setup.sh run test
    rm -rf "$builds/linux"
    step linux-configure cmake -S . -B "$builds/linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCIPHERDISK_DEBIAN_BUILDFLAGS=ON -DCIPHERDISK_TESTS=OFF -DCIPHERDISK_BENCHMARKS=OFF
    step linux-build cmake --build "$builds/linux" -j"$(nproc)"
    # CPack gives the package's members the modes of the files it writes for them, which follow
    # the umask.
    (
        umask 022
        step linux-package cpack -G DEB --config "$builds/linux/CPackConfig.cmake" \
            -B "$builds/linux/packages"
    )
    cp "$builds/linux/packages/cipherdisk_${version}_"*.deb "$out/"
fi

if $windows; then
    if [[ -z ${CIPHERDISK_WINDOWS_DEPS:-} ]]; then
        bash scripts/setup-windows.sh
        CIPHERDISK_WINDOWS_DEPS=$root/build-windows-deps/prefix
    fi
    rm -rf "$builds/windows"
    step windows-configure cmake -S . -B "$builds/windows" --toolchain cmake/toolchain-mingw.cmake \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCIPHERDISK_TESTS=OFF -DCIPHERDISK_BENCHMARKS=OFF \
        -DCIPHERDISK_WINDOWS_DEPS="$CIPHERDISK_WINDOWS_DEPS"
    step windows-build cmake --build "$builds/windows" -j"$(nproc)"
    step windows-package cpack -G "ZIP;NSIS" --config "$builds/windows/CPackConfig.cmake" \
        -B "$builds/windows/packages"
    step windows-msi cmake --build "$builds/windows" --target msi
    cp "$builds/windows/packages/cipherdisk-$version-win64".{zip,exe} \
        "$builds/windows/cipherdisk-$version-win64.msi" "$out/"
fi

(cd "$out" && export LC_ALL=C && sha256sum -- * >SHA256SUMS)
echo "release: $out"
cat "$out/SHA256SUMS"
