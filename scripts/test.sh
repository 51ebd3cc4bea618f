#!/usr/bin/env bash
# Sets up what building and testing needs, builds and runs every test. PRESET chooses another
# build: the sanitizer build (PRESET=asan), the build compiled with clang (PRESET=clang). The
# Windows build (PRESET=windows) has a set-up of its own, scripts/setup-windows.sh, in place of
# the Linux packages; so has the browser build (PRESET=web), scripts/setup-web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-default}"
if [[ $preset == windows ]]; then
    [[ -f scripts/setup-windows.sh ]] ||
        { echo "test: scripts/setup-windows.sh, the Windows build's set-up, is missing" >&2; exit 1; }
    bash scripts/setup-windows.sh
    # One private Wine prefix for the whole run, made before the build: the build's test
    # discovery already runs the .exe files under Wine.
    CIPHERDISK_WINEPREFIX=$(mktemp -d)
    export CIPHERDISK_WINEPREFIX
    trap 'scripts/wine-run.sh --stop' EXIT
    scripts/wine-run.sh --prepare
elif [[ $preset == web ]]; then
    bash scripts/setup-web.sh
elif [[ $preset == clang ]]; then
    bash scripts/setup.sh run test clang
else
    bash scripts/setup.sh run test
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
