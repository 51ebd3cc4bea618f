#!/usr/bin/env bash
# Sets up what building and running needs (no test tools), builds the program and opens its window.
# PRESET=web builds the browser's site instead and serves it on 127.0.0.1 (PORT, 8000 by default)
# until interrupted, with its address printed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${PRESET:-default} == web ]]; then
    bash scripts/setup-web.sh
    cmake --preset web >/dev/null
    cmake --build --preset web --target cipherdisk -j"$(nproc)"
    # The page's own server: the module's type and the caching headers (platform/web/serve.py).
    exec /usr/bin/python3 platform/web/serve.py build-web/site "${PORT:-8000}"
fi
bash scripts/setup.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target cipherdisk -j"$(nproc)"
exec build/cipherdisk
