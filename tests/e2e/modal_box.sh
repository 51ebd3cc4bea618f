#!/usr/bin/env bash
# The error box in a real X session, over the open window: while it is up the window takes no
# input, and once it is closed the control that had the focus has it back. The program here is
# built on a layout whose scan cannot be decoded, so its first paint fails.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" 2>"$work/stderr" &
pid=$!
title=$(basename "$program")
box=$(wait_name "$title")
win=$(wait_search "main window" --pid "$pid" --name "Cipher Disk")
[[ $box != "$win" ]] || fail "the box and the window are one"
grep -q "^$title: JPEG error #" "$work/stderr" || fail "the box does not say why: $(cat "$work/stderr")"

# The window is disabled while the box is up: a click in the slider's channel (which would page it
# to position 27) and keys sent to it change nothing.
xdotool mousemove --window "$win" 400 498 click 1
xdotool key --window "$win" Right Right
xdotool windowactivate --sync "$box"
xdotool key Return
wait_until "the box to close" bash -c "! xdotool search --onlyvisible --name '^$title\$' | grep -qx $box"
echo "ok: the box closes with Return"

# The slider has the focus again: Right turns the disk one step from where it was.
xdotool windowactivate --sync "$win"
xdotool key Right
step=$(read_box)
[[ $step == 2 ]] || fail "after the box the box reads '$step': the window took input while the box was up, or the slider lost the focus"
echo "ok: the window took no input while the box was up, and the slider has the focus back"
[[ $(grep -c "^$title:" "$work/stderr") == 1 ]] || fail "more than one box: $(cat "$work/stderr")"

xdotool key alt+F4
wait_exit "$pid"
[[ $EXIT_CODE == 0 ]] || fail "exit code $EXIT_CODE"
echo "ok: the window closes with exit code 0 after the box"

# The scan is decoded on a second thread while the toolkit starts, where there is a second
# processor; with one the program decodes it in place. Either way the failure comes at the first
# paint, over the open window, with the same words and the same exit code.
if (($(nproc) > 1)); then
    first=$(grep "^$title:" "$work/stderr")
    taskset -c "$(first_processor)" "$program" 2>"$work/stderr-one" &
    pid=$!
    box=$(wait_name "$title")
    wait_search "main window" --pid "$pid" --name "Cipher Disk" >/dev/null
    [[ $(grep "^$title:" "$work/stderr-one") == "$first" ]] ||
        fail "on one processor the box says '$(cat "$work/stderr-one")', not '$first'"
    xdotool windowactivate --sync "$box"
    xdotool key Return
    wait_until "the box to close" bash -c "! xdotool search --onlyvisible --name '^$title\$' | grep -qx $box"
    xdotool windowactivate --sync "$(xdotool search --pid "$pid" --name "Cipher Disk" | head -1)"
    xdotool key alt+F4
    wait_exit "$pid"
    [[ $EXIT_CODE == 0 ]] || fail "exit code $EXIT_CODE on one processor"
    echo "ok: on one processor the scan's failure comes the same way: '$first', exit code 0"
fi
