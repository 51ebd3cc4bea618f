#!/usr/bin/env bash
# bench/win32/run.sh (PRESET=windows bash bench/run.sh): sets up and builds the Windows program
# and its benchmarks, then measures the Win32 back end under Wine, in a private Wine prefix inside
# an Xvfb session with openbox (tests/win32/wine-xsession.sh), and prints every figure beside a
# reference measured side by side in this run:
#   start-up (exec to the first complete paint) against a bare Win32 window with a track bar and
#   an edit box; peak resident memory after opening and after all 24 steps against that window;
#   CPU time over 10 s of idleness; a step change against the plainest GDI drawing of the same
#   pictures, with its heap allocations; a picture's first drawing against a later one; building
#   the window with 1, 6, 12 and 24 inner-disk pictures; a soak of 100,000 position reports.
# RUNS sets the number of start-up pairs (20 by default), REPORTS the soak's reports (100,000).
# CPUS pins the whole measuring session (X server, Wine server and programs) to these processors
# (taskset -c CPUS), away from what else runs on the machine.
# It takes /tmp/cipherdisk-build.lock itself, for the build and for the whole measuring run, so
# that no build of another checkout runs beside the timings.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
lock=/tmp/cipherdisk-build.lock
runs=${RUNS:-20}
reports=${REPORTS:-100000}
pin=()
[[ -n ${CPUS:-} ]] && pin=(taskset -c "$CPUS")

bash scripts/setup-windows.sh
cmake --preset windows -DCIPHERDISK_BENCHMARKS=ON >/dev/null
flock "$lock" cmake --build --preset windows -j2 --target cipherdisk cipherdisk_first_paint \
    reference_window window_bench soak win32_probe

build=$root/build-windows
bench=$build/bench/win32
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {
    echo "machine: $(nproc) cores, ${CPUS:+pinned to processors $CPUS, }load average $(cut -d' ' -f1-3 /proc/loadavg); $(/usr/lib/wine/wine64 --version)"
    echo "== start-up"
    bash bench/win32/startup.sh "$bench/cipherdisk_first_paint.exe" "$bench/reference_window.exe" \
        "$runs" | tee "$work/startup"
    echo "== memory and idleness"
    bash bench/win32/memory_idle.sh "$build/cipherdisk.exe" "$bench/reference_window.exe" \
        "$build/win32_probe.exe" | tee "$work/memory"
    echo "== in-process benchmarks"
    scripts/wine-run.sh "$bench/window_bench.exe" | tr -d '\r' | tee "$work/window"
    echo "== soak"
    bash bench/win32/soak.sh "$bench/soak.exe" "$build/win32_probe.exe" "$root/pictures" \
        "$reports" | tee "$work/soak"
}
export -f measure
export bench build root runs reports work CPUS
started=$(date +%s)
flock "$lock" "${pin[@]}" tests/win32/wine-xsession.sh bash -c measure
echo "measuring took $(($(date +%s) - started)) s"

# field FILE PATTERN: the first line of FILE that matches PATTERN (an extended regular expression).
# A figure that no line gives (a benchmark renamed or reworded it, or failed before it) ends the
# run, so that the table never shows an empty cell.
: >"$work/missing"
field() {
    grep -E -m1 "$2" "$work/$1" || { echo "$1: $2" >>"$work/missing"; true; }
}
number() { sed -E "s/$2/\\1/" <<<"$(field "$1" "$2")"; }

startup_ratio=$(number startup '^start-up median ratio ([0-9.]+).*')
startup_times=$(number startup '^start-up median ratio [0-9.]+ \((.*), medians.*')
step_ratio=$(number window '^step change: .*: ([0-9.]+) x the floor.*')
step_times=$(number window '^step change: ([0-9.]+ ms, floor [0-9.]+ ms).*')
allocations=$(number window '^heap allocations per step: (.*)$')
first=$(number window '^first drawing of a picture: ([0-9.]+ ms), a later.*')
later=$(number window '^first drawing .*a later drawing ([0-9.]+ ms).*')
first_ratio=$(number window '^first drawing .*: ([0-9.]+) x .*')
build_none=$(number window '^building the window without pictures: (.*)$')
build_with() { number window "^building the window with the scan and $1 inner-disk pictures: ([0-9.]+ ms).*"; }
built=()
for disks in 1 6 12 24; do
    built+=("$(build_with "$disks")")
done
build_each=$(number window '^building the window: (-?[0-9.]+ ms) an inner-disk picture$')
open=$(number memory '^peak resident after opening: (.*)$')
visited=$(number memory '^peak resident after 24 steps: (.*)$')
idle=$(number memory '^idle: (.*)$')
soak_diff=$(number soak '^difference: (.*)$')
soak_reports=$(number soak '^reports ([0-9]+) .*$')
soak_drags=$(number soak '^reports [0-9]+ \(of them ([0-9]+) by drags.*$')
soak_view=$(number soak '^view at the end \(the screen\): (.*)$')

if [[ -s $work/missing ]]; then
    echo "bench: no line of the benchmarks' output gives these figures (file: pattern):" >&2
    sed 's/^/  /' "$work/missing" >&2
    exit 1
fi

cat <<TABLE

== The Win32 back end under Wine, as ratios against references measured in this run

| Figure | Measured |
|---|---|
| start-up, exec to the first complete paint, against a bare Win32 window with a track bar and an edit box (median of $runs alternating pairs) | $startup_ratio × ($startup_times) |
| a step change: one position report through the handler and the repaint of the area it marks, against SetDIBitsToDevice of the scan rectangle and MaskBlt of the disk into a DIB section | $step_ratio × ($step_times) |
| heap allocations (operator new) per step, once every picture has been shown | $allocations |
| a step to a picture drawn for the first time, against a later step to it | $first_ratio × ($first against $later) |
| building the window: without pictures; with the scan and 1, 6, 12, 24 inner-disk pictures | $build_none; ${built[0]}, ${built[1]}, ${built[2]}, ${built[3]}: $build_each a picture |
| peak resident memory after opening, against the bare window | $open |
| peak resident memory after all 24 steps, against the bare window | $visited |
| CPU time over 10 s with the window open and untouched | $idle |
| soak: $soak_reports position reports by keys and drags ($soak_drags of them by drags of the thumb) | resident memory $soak_diff between the first turn and the end; $soak_view |
TABLE
