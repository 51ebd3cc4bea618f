#!/usr/bin/env bash
# The program as a user meets it: keys, mouse and the close shortcut on the real window, each
# view compared pixel for pixel with the composite computed from the committed pictures.
set -euo pipefail
program=$1 compare=$3
source "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" &
pid=$!
win=$(wait_window "$pid")
xdotool windowactivate --sync "$win"

# The window manager lists exactly one window of the program, with the program's icon.
count=0
for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    if xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then count=$((count + 1)); fi
done
[[ $count -eq 1 ]] || fail "the window manager lists $count windows of the program"
# Read whole first: a search that stops at its first match would break xprop's pipe.
icons=$(xprop -id "$win" _NET_WM_ICON)
grep -q "Icon (32 x 32)" <<<"$icons" || fail "the window shows no 32 x 32 icon"

step=1
shots=0
# view_is STEP: the window shows the composite of STEP now.
view_is() {
    shot "$win" "$work/view.png"
    [[ $("$compare" "$work/view.png" "$1" || true) == 0 ]]
}

check() {  # check WHAT: the view and the box show $step
    # The repaint follows the key in its own time: wait for the view, not for a set time.
    if ! wait_until "step $step" view_is "$step" 2>/dev/null; then
        fail "$1: step $step differs from its composite in $("$compare" "$work/view.png" "$step") pixels"
    fi
    # E2E_SHOTS names a folder to keep every view in, to look at.
    if [[ -n ${E2E_SHOTS:-} ]]; then cp "$work/view.png" "$E2E_SHOTS/$(printf %02d "$shots")-step$step.png"; fi
    shots=$((shots + 1))
    local box
    box=$(read_box)
    [[ $box == "$step" ]] || fail "$1: the box reads '$box', not $step"
    echo "ok: $1 shows step $step"
}

# The box's text tells the step after moves whose end position is the slider's own business.
check_box_step() {
    step=$(read_box)
    [[ $step =~ ^[0-9]+$ ]] || fail "$1: the box reads '$step'"
    check "$1"
}

check "opening"
xdotool key Right;          step=2;  check "Right arrow (position 26)"
xdotool key Left Left;      step=24; check "two Left arrows (position 24)"
xdotool key End;            step=1;  check "End (position 49)"
xdotool key Left;           step=24; check "Left from the end (position 48)"
xdotool key Home;           step=1;  check "Home (position 1)"
xdotool key Left;           step=1;  check "Left at position 1 (nothing moves)"
xdotool key Page_Up;        step=3;  check "Page Up (position 3)"
xdotool key Page_Down;      step=1;  check "Page Down (position 1)"

# Two full turns by keyboard, one position at a time.
for position in $(seq 2 49); do
    xdotool key Right
    step=$(( (position - 1) % 24 + 1 ))
    if (( position % 6 == 0 || position >= 47 )); then check "Right to position $position"; fi
done

# The mouse: a click in the channel pages towards it; a drag of the thumb moves it.
xdotool key Home; step=1; check "Home before the mouse"
xdotool mousemove --window "$win" 400 498 click 1; step=3; check "click in the channel"
xdotool key Home; step=1; check "Home before the drag"
xdotool mousemove --window "$win" 31 498 mousedown 1
for x in $(seq 40 20 520); do xdotool mousemove --window "$win" "$x" 498; sleep 0.02; done
xdotool mouseup 1; step=1; check "drag of the thumb to the right end (position 49)"
xdotool mousemove --window "$win" 490 498 mousedown 1
for x in $(seq 500 -20 200); do xdotool mousemove --window "$win" "$x" 498; sleep 0.02; done
xdotool mouseup 1; check_box_step "drag of the thumb back to the middle"
xdotool mousemove --window "$win" 260 237 click 5; check_box_step "mouse wheel over the disk"

# Alt+F4 ends the process at once, with exit code 0.
xdotool key alt+F4
wait_exit "$pid"
[[ $EXIT_CODE == 0 ]] || fail "Alt+F4 ended the program with exit code $EXIT_CODE"
echo "ok: Alt+F4 ends the program with exit code 0"
