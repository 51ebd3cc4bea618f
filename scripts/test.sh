#!/usr/bin/env bash
# Sets up, builds and runs every test. BUILD_DIR and PRESET choose another build (the sanitizer
# build: PRESET=asan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
preset="${PRESET:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
