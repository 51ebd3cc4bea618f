#!/usr/bin/env bash
# A scan whose header cannot be read fails the start-up: one error box captioned with the title,
# no main window, and exit code 1 once the box is closed. The program decodes the scan on a second
# thread while the toolkit starts, where it has a second processor, and in place where it has one:
# both ways give the same box with the same words.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
title=$(basename "$program")

run() {  # run LABEL [COMMAND PREFIX...]: the failure's line on the standard error in LINE
    local label=$1
    shift
    "$@" "$program" 2>"$work/stderr" &
    local pid=$!
    local box
    box=$(wait_name "$title")
    local count
    count=$(xdotool search --onlyvisible --pid "$pid" | wc -l)
    [[ $count -eq 1 ]] || fail "$label: $count windows are shown, not the error box alone"
    LINE=$(cat "$work/stderr")
    [[ $LINE =~ ^$title:\ JPEG\ error\ \#[0-9]+\.$ ]] || fail "$label: the box does not say why: $LINE"
    xdotool windowactivate --sync "$box"
    xdotool key Return
    wait_exit "$pid"
    [[ $EXIT_CODE == 1 ]] || fail "$label: exit code $EXIT_CODE after the failed start-up"
    echo "ok: $label: one box, '$LINE', exit code 1"
}

run "all processors"
all=$LINE
if (($(nproc) > 1)); then
    run "one processor" taskset -c "$(first_processor)"
    [[ $LINE == "$all" ]] || fail "one processor says '$LINE', all of them '$all'"
fi
