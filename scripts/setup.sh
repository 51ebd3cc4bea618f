#!/usr/bin/env bash
# setup.sh PURPOSE...
# Installs with apt-get the Debian packages that the named purposes need, and nothing when they
# are all there. Before installing it says what it installs and how much apt-get will download and
# put on the disk. The purposes:
#   run    build the program and run it (X11 and Wayland, and a virtual X server)
#   test   the test suite's tools: GoogleTest, a virtual X server, a headless Wayland compositor,
#          the desktop validators, the packaging tools and lintian
#   bench  Google Benchmark and valgrind (for instruction counts), for bench/run.sh (with run and
#          test)
#   fuzz   clang and its fuzzer runtime, for fuzz/run.sh (on its own: the fuzz build needs no Qt)
#   clang  the clang compiler and its sanitizer runtime, for the builds compiled with it
#          (PRESET=clang and PRESET=clang-asan, with run and test)
# setup.sh --list PURPOSE... prints the packages, one a line, and installs nothing.
set -euo pipefail

packages_run=(
    # dpkg-buildflags, whose flags the build takes where it is installed: with it here the test
    # set-up's packages change no flag, and the tests build nothing again.
    cmake g++ make dpkg-dev
    qt6-base-dev libjpeg62-turbo-dev
    # Qt's platform plugins (X11 and Wayland): Qt's packages only recommend them.
    qt6-qpa-plugins qt6-wayland
    # The window font's stand-in.
    fonts-dejavu-core
    # The virtual X server that the program advises where there is no display (xvfb-run), and
    # what takes a picture of the window there (scripts/screenshot.sh): the window found, its
    # contents read and written as PNG.
    xvfb xauth xdotool x11-apps netpbm
)
packages_test=(
    libgtest-dev
    # djpeg as an independent decoder, a real X server with a window manager and the tools that
    # drive it, a headless Wayland compositor.
    libjpeg-turbo-progs openbox xdotool xclip x11-utils x11-apps imagemagick weston
    # The desktop validators, the .deb package and its check.
    desktop-file-utils appstream file lintian
    # The session bus launcher for the display, whose launch the program must not set off; the
    # accessibility bus and a screen reader's library to read the program through it.
    dbus-x11 at-spi2-core python3-pyatspi
    # The screen reader itself, whose spoken words the tests read, and its speech server.
    orca speech-dispatcher
)
packages_bench=(libbenchmark-dev valgrind)
# The fuzzer runtime under the name that follows the release's default clang (14 on Debian 12, 19
# on Debian 13).
packages_fuzz=(cmake make libjpeg62-turbo-dev clang libclang-rt-dev)
packages_clang=(clang libclang-rt-dev)

usage() {
    echo "usage: setup.sh [--list] PURPOSE...   (purposes: run, test, bench, fuzz, clang)" >&2
    exit 2
}

list_only=false
if [[ ${1:-} == --list ]]; then
    list_only=true
    shift
fi
(($#)) || usage
wanted=()
for purpose in "$@"; do
    case $purpose in
    run) wanted+=("${packages_run[@]}") ;;
    test) wanted+=("${packages_test[@]}") ;;
    bench) wanted+=("${packages_bench[@]}") ;;
    fuzz) wanted+=("${packages_fuzz[@]}") ;;
    clang) wanted+=("${packages_clang[@]}") ;;
    *) usage ;;
    esac
done
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++')

if $list_only; then
    printf '%s\n' "${wanted[@]}"
    exit 0
fi

source "$(dirname "$0")/debian-packages.sh"
install_missing setup "${wanted[@]}"
