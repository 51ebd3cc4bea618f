#!/usr/bin/env bash
# Sets up what building and running needs (no test tools), builds the program and opens its window;
# where there is no display, it opens it on a virtual X server and writes its picture to
# build/window.png.
# PRESET=web builds the browser's site instead and serves it on 127.0.0.1 (PORT, 8000 by default)
# until interrupted, with its address printed. The build is the test command's (the same preset
# and flags), so that scripts/test.sh afterwards builds only what the tests add.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
if [[ ${PRESET:-default} == web ]]; then
    bash scripts/setup-web.sh --site
    configure run "$(stage_log web-configure)" --preset web
    stage run "building the site" "$(stage_log web-build)" progress_build \
        cmake --build --preset web --target cipherdisk -j"$(nproc)"
    # The page's own server: the module's type and the caching headers (platform/web/serve.py).
    exec /usr/bin/python3 platform/web/serve.py build-web/site "${PORT:-8000}"
fi
# Where there is no display (a login over ssh, a server), the window is opened on a virtual one
# and shown as a picture; the screenshot sets up and builds as below.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "run: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set); the window" \
        "is opened on a virtual X server instead, and its picture written to build/window.png"
    bash scripts/screenshot.sh build/window.png
    echo "run: open build/window.png with an image viewer; to use the window, run" \
        "build/cipherdisk on a desktop, or over ssh -X"
    exit 0
fi
bash scripts/setup.sh run
configure run "$(stage_log default-configure)" --preset default
stage run "building the program" "$(stage_log default-build)" progress_build \
    cmake --build --preset default --target cipherdisk -j"$(nproc)"
exec build/cipherdisk
