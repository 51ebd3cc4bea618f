#!/usr/bin/env bash
# Sets up what building and running needs (no test tools), builds the program and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target cipherdisk -j"$(nproc)"
exec build/cipherdisk
