#!/usr/bin/env bash
# Sets up, builds and opens the program's window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target cipherdisk -j"$(nproc)"
exec build/cipherdisk
