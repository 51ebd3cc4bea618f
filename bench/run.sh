#!/usr/bin/env bash
# bench/run.sh: builds the program and its benchmarks and prints every figure as a ratio against
# its reference, measured side by side in this run:
#   start-up (exec to first complete paint) against a bare Qt window, offscreen and under Xvfb:
#   in instructions (callgrind; on the main thread, and on every thread together) and in wall time;
#   a step change against the plainest drawing of the same pictures, with its heap allocations;
#   a step against the toolkit's own share of it (the same slider and box in a bare window);
#   building the window with 1, 6, 12 and 24 inner-disk pictures against it without pictures;
#   loading the pictures;
#   peak resident memory after opening and after all 24 steps, against the bare window;
#   CPU time over 10 s of idleness; a soak of 100,000 position reports.
# RUNS sets the number of alternated start-up pairs per platform (40 by default). BASELINE names an
# earlier build's cipherdisk_first_paint, measured beside the program in the same runs, so that a
# change is seen before and after side by side. CPUS pins the wall-time runs to these processors
# (taskset -c CPUS), away from what else runs on the machine.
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
runs=${RUNS:-40}
baseline=${BASELINE:-}
pin=()
[[ -n ${CPUS:-} ]] && pin=(taskset -c "$CPUS")
# The load shows how far the wall times can be trusted: other builds on the machine move them.
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# One run, from exec to its end right after its first complete paint. Prints three times in
# nanoseconds from exec: to the window's first exposure (it is mapped and on the screen), to the
# end of its first complete paint (both as the watcher in QuitAfterFirstPaint.cpp saw them), and to
# the process's end.
timed_run() {
    local start end marks mapped painted
    marks=$(mktemp "$work/marks.XXXX")
    start=$(date +%s%N)
    CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 CIPHERDISK_BENCH_MILESTONES=$marks "${pin[@]}" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    read -r mapped painted <"$marks" || { mapped=$end; painted=$end; }
    rm -f "$marks"
    echo $((mapped - start)) $((painted - start)) $((end - start))
}

ms_median() { cut -d' ' -f"$1" "$2" | median | awk '{printf "%.1f", $1 / 1e6}'; }

# The median of the pairs' ratios, field $1 of the program's file $2 over the reference's $3.
ratio_median() {
    paste -d' ' <(cut -d' ' -f"$1" "$2") <(cut -d' ' -f"$1" "$3") |
        awk '{printf "%.4f\n", $1 / $2}' | median
}

startup() {  # startup LABEL: alternating runs of the program, the reference (and the baseline)
    local p="$work/startup-$1-program" r="$work/startup-$1-reference" b="$work/startup-$1-baseline"
    local field what
    for _ in $(seq "$runs"); do
        timed_run "$bin/bench/cipherdisk_first_paint" >>"$p"
        timed_run "$bin/bench/reference_window" >>"$r"
        if [[ -n $baseline ]]; then timed_run "$baseline" >>"$b"; fi
    done
    for field in 1 2 3; do
        what=("to the window's mapping" "to its first complete paint" "to the process's end")
        printf 'start-up %-9s wall time %-28s median ratio %.3f (program %s ms, reference %s ms, medians of %d pairs)\n' \
            "$1" "${what[field - 1]}:" "$(ratio_median "$field" "$p" "$r")" "$(ms_median "$field" "$p")" \
            "$(ms_median "$field" "$r")" "$runs"
        if [[ -n $baseline ]]; then
            printf '  the baseline beside them: median ratio %.3f (%s ms)\n' \
                "$(ratio_median "$field" "$b" "$r")" "$(ms_median "$field" "$b")"
        fi
    done
}

# Instructions from exec to the end after the first complete paint, by callgrind, which counts
# them the same from run to run: on the main thread (the one the first paint waits for) and on all
# threads together. Prints "main all".
instructions_of() {
    local out
    out=$(mktemp -d "$work/callgrind.XXXX")
    CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$out/run" "$@" >/dev/null 2>&1
    # Thread 1 is the main thread; each thread's file carries its own total.
    awk '/^summary:/ { n = $2; all += n; if (FILENAME ~ /-01$/) main = n }
        END { print main, all }' "$out"/run-*
}

instructions() {  # instructions LABEL: the program, the reference (and the baseline), 3 runs each
    local name runs_of=3
    for name in program reference ${baseline:+baseline}; do
        local command=("$bin/bench/cipherdisk_first_paint")
        [[ $name == reference ]] && command=("$bin/bench/reference_window")
        [[ $name == baseline ]] && command=("$baseline")
        for _ in $(seq $runs_of); do instructions_of "${command[@]}"; done >"$work/ir-$1-$name"
    done
    ir() { cut -d' ' -f"$2" "$work/ir-$1-$3" | median; }
    local ref_main ref_all
    ref_main=$(ir "$1" 1 reference)
    ref_all=$(ir "$1" 2 reference)
    for name in program ${baseline:+baseline}; do
        awk -v label="$1" -v name="$name" -v m="$(ir "$1" 1 "$name")" -v a="$(ir "$1" 2 "$name")" \
            -v rm="$ref_main" -v ra="$ref_all" 'BEGIN {
            printf "start-up %-9s instructions, %-8s main thread %.3f x the reference (%.2f M against %.2f M); all threads %.3f x (%.2f M against %.2f M)\n",
                label, name ":", m / rm, m / 1e6, rm / 1e6, a / ra, a / 1e6, ra / 1e6 }'
    done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== start-up"
export -f timed_run startup median ms_median ratio_median instructions instructions_of
export bin runs work baseline
export pin_cpus=${CPUS:-}
QT_QPA_PLATFORM=offscreen instructions offscreen
QT_QPA_PLATFORM=offscreen startup offscreen
# A session bus, as a desktop session has: without one the bare window would launch one of its own
# at every start (the program points the toolkit at its runtime folder's bus instead), and the
# comparison would time that launch.
tests/e2e/xsession.sh dbus-run-session -- bash -c 'pin=(); [[ -n $pin_cpus ]] && pin=(taskset -c "$pin_cpus"); instructions xvfb; startup xvfb'
echo "machine afterwards: load average $(cut -d' ' -f1-3 /proc/loadavg)"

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
