#!/usr/bin/env bash
# window.sh CIPHERDISK.EXE WIN32_PROBE.EXE PICTURES
# The Windows program as a user meets it under Wine: its caption and size, every view compared
# pixel for pixel with the composite made from the committed pictures, the box read as assistive
# technology reads it, keys through two full turns, the mouse, Tab, and Alt+F4.
set -euo pipefail
program=$1
export PROBE=$2 PICTURES=$3
source "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$wine_run" "$program" 2>"$WORK/stderr" &
pid=$!
win=$(activate_main)
size=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ $size == 528x582 ]] || fail "the client area is $size, not 528x582"
# Read whole first: a search that stops at its first match would break xprop's pipe.
icons=$(xprop -id "$win" _NET_WM_ICON)
grep -q "Icon (32 x 32)" <<<"$icons" || fail "the window shows no 32 x 32 icon"
# The window manager lists exactly one window of the program: the hidden application window is
# never mapped.
count=0
for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    if xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then count=$((count + 1)); fi
done
[[ $count -eq 1 ]] || fail "the window manager lists $count windows of the program"
echo "ok: caption, 528 x 582 client area, icon, one window"

step=1
declare -A box_seen
check() {  # check WHAT: the view and the box show $step
    sleep 0.3
    local differing text
    differing=$(view_differs "$win" "$step")
    if [[ -n ${E2E_SHOTS:-} ]]; then
        convert "$WORK/view.ppm" "$E2E_SHOTS/$(date +%s%N)-step$step.png"
    fi
    [[ $differing == 0 ]] || fail "$1: step $step differs from its composite in $differing pixels"
    text=$(probe text)
    [[ $text == "$step" ]] || fail "$1: the box reads '$text', not $step"
    echo "ok: $1 shows step $step"
}
# The step the box shows after moves whose end position is the slider's own business.
check_box_step() {
    sleep 0.3
    step=$(probe text)
    [[ $step =~ ^[0-9]+$ ]] || fail "$1: the box reads '$step'"
    check "$1"
}

# What a screen reader finds from its own process, through Active Accessibility: the printed disk
# and the one inner disk shown, whose words name the step and begin its pairs.
check_heard() {  # check_heard WHAT PAIRS: PAIRS begins the pairs of $step
    local heard
    heard=$(probe pictures)
    [[ $(wc -l <<<"$heard") == 2 && $(head -1 <<<"$heard") == "Printed cipher disk: scan of the printed two-ring cipher disk" ]] ||
        fail "$1: a reader finds these pictures: $heard"
    [[ $(tail -1 <<<"$heard") == "Inner disk: inner disk "*", step $step: $2"* ]] ||
        fail "$1: a reader finds the inner disk as '$(tail -1 <<<"$heard")'"
    echo "ok: $1 is heard as step $step"
}

check "opening"
check_heard "opening" "A1 against A1, B2 against B8, "
xdotool key Right;     step=2;  check "Right arrow (position 26)"
check_heard "Right arrow (position 26)" "A1 against Z18, B2 against A1, "
xdotool key Left Left; step=24; check "two Left arrows (position 24)"
xdotool key End;       step=1;  check "End (position 49)"
xdotool key Left;      step=24; check "Left from the end (position 48)"
xdotool key Page_Up;   step=22; check "Page Up (position 46)"
xdotool key Page_Down; step=24; check "Page Down (position 48)"
xdotool key Home;      step=1;  check "Home (position 1)"
xdotool key Left;      step=1;  check "Left at position 1 (nothing moves)"

# Two full turns by keyboard, one position at a time, and back.
for position in $(seq 2 49); do
    xdotool key Right
    step=$(((position - 1) % 24 + 1))
    check "Right to position $position"
done
for position in $(seq 48 -1 1); do
    xdotool key Left
    step=$(((position - 1) % 24 + 1))
    if ((position % 5 == 0 || position == 1)); then check "Left to position $position"; fi
done

# Tab goes to the box and selects its whole text, so what is typed replaces it; Shift+Tab goes back
# to the slider, whose next move writes the step over it.
xdotool key Tab
sleep 0.2
xdotool type 7
sleep 0.2
[[ $(probe text) == 7 ]] || fail "typing after Tab gave '$(probe text)', not 7: the text was not selected"
xdotool key shift+Tab Right; step=2; check "Shift+Tab back to the slider and Right"
echo "ok: Tab selects the box's text and Shift+Tab returns to the slider"

# The mouse: a drag of the thumb to the right end, and back to the middle.
xdotool key Home
sleep 0.3
read -r tx ty < <(probe thumb)
xdotool mousemove --window "$win" "$tx" "$ty" mousedown 1
for x in $(seq "$((tx + 10))" 20 520); do xdotool mousemove --window "$win" "$x" "$ty"; sleep 0.02; done
xdotool mouseup 1; step=1; check "drag of the thumb to the right end (position 49)"
read -r tx ty < <(probe thumb)
xdotool mousemove --window "$win" "$tx" "$ty" mousedown 1
for x in $(seq "$((tx - 10))" -20 200); do xdotool mousemove --window "$win" "$x" "$ty"; sleep 0.02; done
xdotool mouseup 1; check_box_step "drag of the thumb back to the middle"
before=$step
xdotool mousemove --window "$win" 260 237 click 5; check_box_step "mouse wheel over the disk"
[[ $step != "$before" ]] || fail "the wheel over the disk did not turn it"

# Alt+F4 ends the process at once, with exit code 0, having said nothing.
xdotool key alt+F4
wait_exit "$pid"
[[ $EXIT_CODE == 0 ]] || fail "Alt+F4 ended the program with exit code $EXIT_CODE"
[[ ! -s $WORK/stderr ]] || fail "the program wrote to the standard error: $(cat "$WORK/stderr")"
echo "ok: Alt+F4 ends the program with exit code 0"
