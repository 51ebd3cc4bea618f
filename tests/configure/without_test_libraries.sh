#!/usr/bin/env bash
# without_test_libraries.sh SOURCE_DIR
# Plain CMake configures the program on a machine without GoogleTest and Google Benchmark: it says
# that the tests and benchmarks are skipped, and the build it generates makes the program but no
# test or benchmark.
set -euo pipefail
src=$1
source "$src/tests/e2e/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$src" -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "CMake does not configure without the test libraries"; }
for skipped in "the tests are skipped" "the benchmarks are skipped"; do
    grep -q -- "not found: $skipped" "$work/configure.log" ||
        { cat "$work/configure.log"; fail "CMake does not say '$skipped'"; }
done
targets=$(cmake --build "$work" --target help | sed -n 's/^\.\.\. //p')
grep -qx cipherdisk <<<"$targets" || fail "the build has no cipherdisk target"
for absent in qt_window_test qt_test_main window_bench; do
    if grep -qx "$absent" <<<"$targets"; then fail "the build still has $absent"; fi
done
echo "ok: without GoogleTest and Google Benchmark the build makes the program and skips the rest"
