#!/usr/bin/env bash
# bench/run.sh: builds the program and its benchmarks and prints every figure as a ratio against
# its reference, measured side by side in this run:
#   start-up (exec to first complete paint) against a bare Qt window, offscreen and under Xvfb;
#   a step change against the plainest drawing of the same pictures, with its heap allocations;
#   a step against the toolkit's own share of it (the same slider and box in a bare window);
#   building the window with 1, 6, 12 and 24 inner-disk pictures against it without pictures;
#   loading the pictures;
#   peak resident memory after opening and after all 24 steps, against the bare window;
#   CPU time over 10 s of idleness; a soak of 100,000 position reports.
# RUNS sets the number of start-up runs per program and platform (20 by default).
set -euo pipefail
# PRESET=windows measures the Windows build under Wine instead (bench/win32/run.sh).
if [[ ${PRESET:-} == windows ]]; then
    exec bash "$(dirname "$0")/win32/run.sh" "$@"
fi
# PRESET=web measures the page in headless Chromium instead (bench/web/run.sh).
if [[ ${PRESET:-} == web ]]; then
    exec bash "$(dirname "$0")/web/run.sh" "$@"
fi
cd "$(dirname "$0")/.."
bash scripts/setup.sh run test bench
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target cipherdisk cipherdisk_first_paint reference_window window_bench \
    pictures_bench soak
bin=build
runs=${RUNS:-20}
echo "machine: $(nproc) cores"

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# Nanoseconds one whole run takes, from exec to the end right after its first complete paint.
timed_run() {
    local start end
    start=$(date +%s%N)
    CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $((end - start))
}

startup() {  # startup LABEL: alternating runs of the program and the reference
    local ratios=() p r
    for _ in $(seq "$runs"); do
        p=$(timed_run "$bin/bench/cipherdisk_first_paint")
        r=$(timed_run "$bin/bench/reference_window")
        ratios+=("$(awk -v p="$p" -v r="$r" 'BEGIN {printf "%.4f", p / r}')")
        echo "$p $r" >>"$work/startup-$1"
    done
    printf '%s\n' "${ratios[@]}" | median >"$work/ratio-$1"
    printf 'start-up %-9s median ratio %.3f (program %.1f ms, reference %.1f ms, medians of %d)\n' \
        "$1" "$(cat "$work/ratio-$1")" \
        "$(cut -d' ' -f1 "$work/startup-$1" | median | awk '{print $1 / 1e6}')" \
        "$(cut -d' ' -f2 "$work/startup-$1" | median | awk '{print $1 / 1e6}')" "$runs"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== start-up"
QT_QPA_PLATFORM=offscreen startup offscreen
export -f timed_run startup median
export bin runs work
# A session bus, as a desktop session has: without one the bare window would launch one of its own
# at every start (the program points the toolkit at its runtime folder's bus instead), and the
# comparison would time that launch.
tests/e2e/xsession.sh dbus-run-session -- bash -c 'startup xvfb'

echo "== memory and idleness (Xvfb with openbox)"
tests/e2e/xsession.sh bash bench/memory_idle.sh "$bin/cipherdisk" "$bin/bench/reference_window"

echo "== in-process benchmarks (offscreen)"
QT_QPA_PLATFORM=offscreen "$bin/bench/window_bench" --benchmark_min_time=0.5 | tee "$work/window"
QT_QPA_PLATFORM=offscreen "$bin/bench/pictures_bench" --benchmark_min_time=0.5 | tee "$work/pictures"
ns() { awk -v name="$1" '$1 == name {
    t = $2; u = $3; f = (u == "ns") ? 1 : (u == "us") ? 1e3 : (u == "ms") ? 1e6 : 1e9; print t * f }' "$2"; }
step=$(ns BM_StepChange "$work/window")
toolkit=$(ns BM_StepChangeToolkit "$work/window")
floor=$(ns BM_StepChangeFloor "$work/window")
awk -v a="$step" -v t="$toolkit" -v f="$floor" 'BEGIN {
    printf "step change: %.2f x the floor (%.1f us against %.1f us)\n", a / f, a / 1e3, f / 1e3
    printf "  of it the toolkit'"'"'s own slider and box in a bare window: %.1f us; the rest %.2f x the floor\n",
        t / 1e3, (a - t) / f
}'
none=$(ns BM_ConstructWindowWithoutPictures "$work/window")
for n in 1 6 12 24; do
    awk -v a="$(ns "BM_ConstructWindow/$n" "$work/window")" -v b="$none" -v n="$n" 'BEGIN {
        printf "building the window with the scan and %2d inner-disk pictures: %.2f x without pictures (%.0f us)\n", n, a / b, a / 1e3 }'
done
awk -v a="$(ns BM_ConstructWindow/24 "$work/window")" -v b="$(ns BM_ConstructWindow/1 "$work/window")" \
    'BEGIN {printf "building the window: %.1f us an inner-disk picture\n", (a - b) / 23 / 1e3}'

echo "== soak"
QT_QPA_PLATFORM=offscreen "$bin/bench/soak" 100000
