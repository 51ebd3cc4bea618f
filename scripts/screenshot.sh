#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture, from the real program: it builds the program,
# opens it in a virtual X session (tests/e2e/xsession.sh), turns the inner disk three steps with
# the Right arrow key, takes the window's client area and closes the program.
# BUILD_DIR chooses the build (default: build).
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."

if [[ ${1:-} == --in-session ]]; then
    program=$2 out=$3
    source tests/e2e/lib.sh
    "$program" &
    pid=$!
    win=$(wait_window "$pid")
    xdotool windowactivate --sync "$win"
    sleep 0.3
    xdotool key Right Right Right
    sleep 0.5
    # A palette of 256 colours keeps the file at half the size and still shows the scan well;
    # without its metadata the file stays the same from one run to the next.
    xwd -id "$win" -silent |
        convert xwd:- -strip -colors 256 -define png:compression-level=9 "png8:$out"
    xdotool key alt+F4
    wait_exit "$pid"
    exit 0
fi

build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target cipherdisk -j"$(nproc)" >/dev/null
mkdir -p docs
tests/e2e/xsession.sh "$self" --in-session "$(realpath "$build")/cipherdisk" "$PWD/docs/screenshot.png"
echo "docs/screenshot.png: $(identify -format '%w x %h, ' docs/screenshot.png)$(stat -c %s docs/screenshot.png) bytes"
