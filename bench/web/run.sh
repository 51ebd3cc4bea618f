#!/usr/bin/env bash
# bench/web/run.sh (PRESET=web bash bench/run.sh): sets up and builds the site, then measures the
# page in headless Chromium beside a bare page (bench/web/bare) served the same way; see
# page_bench.py for the figures. RUNS sets the number of start-up pairs (20 by default),
# LIGHTHOUSE_RUNS the number of Lighthouse runs of each page and preset (5).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup-web.sh
cmake --preset web >/dev/null
cmake --build --preset web --target cipherdisk -j"$(nproc)"
# Lighthouse, pinned by bench/web/package-lock.json, from npm into the build folder once.
bash bench/web/install_npm.sh bench/web build-web/npm/bench-web
cp bench/web/lighthouse.mjs build-web/npm/bench-web/
echo "machine: $(nproc) cores"
CIPHERDISK_LIGHTHOUSE=build-web/npm/bench-web/lighthouse.mjs \
    exec /usr/bin/python3 bench/web/page_bench.py build-web/site bench/web/bare "${RUNS:-20}" \
    "${LIGHTHOUSE_RUNS:-5}"
