#!/usr/bin/env bash
# A start-up failure in the real program: one error box captioned with the application title,
# no main window, and exit code 1 once the user closes the box; the title from unusual file names.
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

# The title from unusual file names, on copies of the program: cut at the first ".", lower case
# after the first character, and a byte that is not UTF-8 shown as U+FFFD, the rest of the name
# kept. An empty title is an empty caption, not the toolkit's name for the program, and the line
# on the standard error is then the text alone.
failures=0
while IFS='|' read -r file title; do
    file=$(printf '%b' "$file")
    title=$(printf '%b' "$title")
    cp "$broken" "$work/$file"
    "$work/$file" 2>"$work/stderr" &
    pid=$!
    box=$(wait_window "$pid")
    # The name the window manager shows, UTF-8; xprop quotes it unless it is empty.
    # In a locale that is not UTF-8, newer xprop writes the bytes of any other character as
    # octal escapes.
    caption=$(LC_ALL=C.UTF-8 xprop -id "$box" _NET_WM_NAME | sed 's/^[^=]*= //; s/^"\(.*\)"$/\1/')
    line="${title:+$title: }Bitmap image is not valid."
    xdotool windowactivate --sync "$box"
    xdotool key Return
    wait_exit "$pid"
    if [[ $caption != "$title" ]]; then
        echo "FAIL: $(printf %q "$file"): the box's name is not '$title': $caption" >&2
        failures=$((failures + 1))
    elif [[ $(cat "$work/stderr") != "$line" ]]; then
        echo "FAIL: $(printf %q "$file"): the line is not '$line': $(cat "$work/stderr")" >&2
        failures=$((failures + 1))
    else
        echo "ok: $(printf %q "$file") gives the title '$title'"
    fi
    rm -f "$work/$file"
done <<'NAMES'
CIPHER.DISK.EXE|Cipher
.cipherdisk|
.cipher.disk|
Ci\xffPHER.bin|Ci\xef\xbf\xbdpher
\xff\xfe|\xef\xbf\xbd\xef\xbf\xbd
NAMES
((failures == 0)) || fail "$failures file names gave the wrong title"
