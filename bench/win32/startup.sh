#!/usr/bin/env bash
# startup.sh PROGRAM REFERENCE RUNS (inside wine-xsession.sh's X session): times RUNS alternating
# pairs of runs, each from exec to the end right after the first complete paint
# (CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1, FirstPaintWatcher.cpp), and prints the median ratio and
# each side's median time.
set -euo pipefail
program=$1 reference=$2 runs=$3
source "$(dirname "$0")/../../tests/win32/lib.sh"
export CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 WINEDEBUG=-all

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# The first runs go through wine-run.sh, which starts the session's Wine server and Wine's own
# background processes, and keeps them running; the timed runs then call Wine's loader directly,
# so that each times the program, not Wine's start.
"$wine_run" "$reference" >/dev/null 2>&1
"$wine_run" "$program" >/dev/null 2>&1

# Nanoseconds one whole run takes. A run that does not end by itself after its first paint has
# not painted its window: that is a failure, not a figure.
timed_run() {
    local start end status=0
    start=$(date +%s%N)
    timeout 30 /usr/lib/wine/wine64 "$1" >/dev/null 2>&1 || status=$?
    end=$(date +%s%N)
    ((status == 0)) || fail "$1 ended with status $status instead of after its first paint"
    echo $((end - start))
}

pairs=$(mktemp)
trap 'rm -f "$pairs"' EXIT
for _ in $(seq "$runs"); do
    p=$(timed_run "$program")
    r=$(timed_run "$reference")
    echo "$p $r" >>"$pairs"
done
ratio=$(awk '{printf "%.4f\n", $1 / $2}' "$pairs" | median)
printf 'start-up median ratio %.3f (program %.1f ms, reference %.1f ms, medians of %d pairs)\n' \
    "$ratio" "$(cut -d' ' -f1 "$pairs" | median | awk '{print $1 / 1e6}')" \
    "$(cut -d' ' -f2 "$pairs" | median | awk '{print $1 / 1e6}')" "$runs"
