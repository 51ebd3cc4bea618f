#!/usr/bin/env bash
# memory_idle.sh PROGRAM REFERENCE (inside an X session): peak resident memory of each after
# opening and after visiting all 24 steps, and the program's CPU time over 10 s of idleness.
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/lib.sh"

peak() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) * 1000 / hz}' "/proc/$1/stat"; }

measure() {  # measure PROGRAM: prints "open visited" peak KiB
    "$1" >/dev/null 2>&1 &
    local pid=$! win
    win=$(wait_window "$pid")
    xdotool windowactivate --sync "$win"
    sleep 1
    local open visited
    open=$(peak "$pid")
    for _ in $(seq 24); do xdotool key Right; sleep 0.05; done
    sleep 1
    visited=$(peak "$pid")
    if [[ ${2:-} == idle ]]; then
        local before after
        before=$(cpu_ms "$pid")
        sleep 10
        after=$(cpu_ms "$pid")
        echo "idle: $(awk -v a="$after" -v b="$before" 'BEGIN {print a - b}') ms of CPU in 10 s" >&2
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$open $visited"
}

read -r p_open p_visited < <(measure "$1" idle)
read -r r_open r_visited < <(measure "$2")
awk -v po="$p_open" -v pv="$p_visited" -v ro="$r_open" -v rv="$r_visited" 'BEGIN {
    printf "peak resident after opening: program %.1f MB, reference %.1f MB, +%.1f MB\n", po/1024, ro/1024, (po-ro)/1024
    printf "peak resident after 24 steps: program %.1f MB, reference %.1f MB, +%.1f MB\n", pv/1024, rv/1024, (pv-rv)/1024
}'
