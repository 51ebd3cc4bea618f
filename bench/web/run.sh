#!/usr/bin/env bash
# bench/web/run.sh (PRESET=web bash bench/run.sh): sets up and builds the site, then measures the
# page in headless Chromium beside a bare page (bench/web/bare) served the same way; see
# page_bench.py for the figures. RUNS sets the number of start-up pairs (20 by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup-web.sh
cmake --preset web >/dev/null
cmake --build --preset web --target cipherdisk -j"$(nproc)"
echo "machine: $(nproc) cores"
exec /usr/bin/python3 bench/web/page_bench.py build-web/site bench/web/bare "${RUNS:-20}"
