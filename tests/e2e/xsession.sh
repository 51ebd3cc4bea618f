#!/usr/bin/env bash
# xsession.sh COMMAND [ARGS...]
# Runs COMMAND inside a fresh virtual X server with a window manager, as a user's desktop would
# be, and tears both down afterwards. The display is chosen free by the server itself.
set -euo pipefail

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo" || { echo "xsession: the X server did not start" >&2; exit 1; }
rm -f "$fifo"
export DISPLAY=":$number"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
cleanup() {
    kill "$wm" "$xvfb" 2>/dev/null || true
    wait "$wm" "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# Wait until the window manager has taken the screen.
for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then break; fi
    sleep 0.05
done

"$@"
