#!/usr/bin/env bash
# A start-up failure in the real program: one error box captioned with the application title,
# no main window, and exit code 1 once the user closes the box.
set -euo pipefail
broken=$2
source "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$broken" 2>"$work/stderr" &
pid=$!
# The title comes from the executable's file name.
box=$(wait_name "cipherdisk_broken")
xdotool windowactivate --sync "$box"
count=$(xdotool search --onlyvisible --pid "$pid" | wc -l)
[[ $count -eq 1 ]] || fail "$count windows are shown, not the error box alone"

caption=$(xdotool getwindowname "$box")
[[ $caption == cipherdisk_broken ]] || fail "the box's caption is '$caption', not the title"
# What the box says is also written to the standard error.
grep -qx "cipherdisk_broken: Bitmap image is not valid." "$work/stderr" ||
    fail "the box does not say why: $(cat "$work/stderr")"
shot "$box" "$work/box.png"
echo "ok: the error box says 'Bitmap image is not valid.' under the title"

xdotool key Return
wait_exit "$pid"
[[ $(grep -c "^cipherdisk_broken:" "$work/stderr") == 1 ]] || fail "more than one box was shown"
[[ $EXIT_CODE == 1 ]] || fail "the program ended with exit code $EXIT_CODE after a start-up failure"
echo "ok: exit code 1 after the box is closed"
