#!/usr/bin/env bash
# Sets up what building and testing needs, builds and runs every test. PRESET chooses another
# build: the sanitizer build (PRESET=asan), the build compiled with clang (PRESET=clang), the
# sanitizer build compiled with clang (PRESET=clang-asan). The
# Windows build (PRESET=windows) has a set-up of its own, scripts/setup-windows.sh, in place of
# the Linux packages; so has the browser build (PRESET=web), scripts/setup-web.sh. Each stage says
# one line and how far it has got; the build's and the tests' output go to logs under
# build-logs/, whose last lines are shown when a stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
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
elif [[ $preset == clang || $preset == clang-asan ]]; then
    bash scripts/setup.sh run test clang
else
    bash scripts/setup.sh run test
fi
configure test "$(stage_log "$preset-configure")" --preset "$preset"
stage test "building the $preset build" "$(stage_log "$preset-build")" progress_build \
    cmake --build --preset "$preset" -j"$(nproc)"
tests_log=$(stage_log "$preset-tests")
status=0
stage test "running the $preset build's tests" "$tests_log" progress_tests \
    ctest --preset "$preset" -j"$(nproc)" || status=$?
# CTest's own summary: the count and the time (its list of the failed tests is left out: each
# is listed below, once, with its cause).
sed -n '/tests passed, /,$p' "$tests_log" | sed '/^The following tests FAILED:/,$d' | sed '/^$/d'
# What each failed test said went wrong, from its output in the log: a run that others read only
# the end of (CI's) shows why, not only which.
if ((status != 0)); then
    # A failed test's own lines: those that say what failed, and its last three lines. A test
    # that was not run has its cause on the lines CTest writes before its result (a failed
    # set-up it needs, an executable missing); CTest writes a failed test's output after its.
    awk '
        function finish() {
            for (i = last - 2; i <= last; i++)
                if (i > 0 && !(i in said) && (i in line)) print "test:     " line[i]
            delete line; delete said; last = 0
        }
        /^Failed test dependencies:|^Unable to find executable|^Could not find executable/ {
            before = before "test:     " $0 "\n"; next }
        /^ *[0-9]+\/[0-9]+ Test +#/ { if (failed) finish()
            failed = /\*\*\*(Failed|Timeout|Exception|Not Run)|Exception:/; shown = 0
            if (failed) printf "test: %s\n%s", $0, before
            before = ""; next }
        /tests passed, / { if (failed) finish(); failed = 0 }
        !failed || /^ +Start +[0-9]+: / || /^ *$/ { next }
        { line[++last] = $0 }
        shown < 12 && /FAIL|Failure|Expected|Which is|Value of|Actual|rror/ {
            print "test:     " $0; said[last] = 1; shown++ }' "$tests_log"
fi
exit "$status"
