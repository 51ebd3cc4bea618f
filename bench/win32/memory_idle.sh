#!/usr/bin/env bash
# memory_idle.sh PROGRAM REFERENCE PROBE (inside wine-xsession.sh's X session): the peak resident
# memory (VmHWM) of the Linux process that runs each .exe after opening and after visiting all 24
# steps by keys, and each one's CPU time over 10 s of idleness.
set -euo pipefail
export PROBE=$3
source "$(dirname "$0")/../../tests/win32/lib.sh"

peak() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) * 1000 / hz}' "/proc/$1/stat"; }

measure() {  # measure EXE NAME: prints "open visited idle-ms"
    "$wine_run" "$1" >/dev/null 2>&1 &
    local pid=$! win
    win=$(wait_window "$pid")
    xdotool windowactivate --sync "$win"
    sleep 1
    local open visited before after
    open=$(peak "$pid")
    for _ in $(seq 23); do xdotool key Right; sleep 0.05; done
    # The program's box tells that the keys arrived: 23 positions on from 25 is step 24.
    if [[ $2 == program ]]; then
        sleep 0.3
        [[ $(probe text) == 24 ]] || fail "the keys did not reach the program: its box reads '$(probe text)'"
    fi
    xdotool key Right
    sleep 1
    visited=$(peak "$pid")
    before=$(cpu_ms "$pid")
    sleep 10
    after=$(cpu_ms "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$open $visited $(awk -v a="$after" -v b="$before" 'BEGIN {print a - b}')"
}

read -r p_open p_visited p_idle < <(measure "$1" program)
read -r r_open r_visited r_idle < <(measure "$2" reference)
awk -v po="$p_open" -v pv="$p_visited" -v ro="$r_open" -v rv="$r_visited" 'BEGIN {
    printf "peak resident after opening: program %.1f MB, reference %.1f MB, +%.1f MB\n", po/1024, ro/1024, (po-ro)/1024
    printf "peak resident after 24 steps: program %.1f MB, reference %.1f MB, +%.1f MB\n", pv/1024, rv/1024, (pv-rv)/1024
}'
echo "idle: program $p_idle ms of CPU in 10 s, reference $r_idle ms"
