#!/usr/bin/env bash
# packaged_program.sh ROOT APP_ID
# Run in the X session of xsession.sh: the program unpacked from the package under ROOT opens its
# window, whose class is the desktop entry's StartupWMClass (how the desktop ties the running
# window to the menu entry and its icon), and Alt+F4 ends it with exit code 0.
set -euo pipefail
root=$1 id=$2
source "$(dirname "$0")/../e2e/lib.sh"

entry=$root/usr/share/applications/$id.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $wm_class ]] || fail "the desktop entry names no StartupWMClass"

"$root/usr/bin/cipherdisk" &
pid=$!
win=$(wait_window "$pid")
# WM_CLASS holds the instance name (the executable's) and the class.
class=$(xprop -id "$win" WM_CLASS)
[[ $class == "WM_CLASS(STRING) = \"cipherdisk\", \"$wm_class\"" ]] ||
    fail "the window's $class does not end in the entry's StartupWMClass $wm_class"
echo "ok: the window's class is $wm_class"

xdotool windowactivate --sync "$win"
xdotool key alt+F4
wait_exit "$pid"
[[ $EXIT_CODE == 0 ]] || fail "the packaged program ended with exit code $EXIT_CODE"
echo "ok: the packaged program opens its window and ends with exit code 0"
