#!/usr/bin/env bash
# wayland.sh PROGRAM COMPARE_SHOT WORK_DIR APP_ID
# The program on Wayland, under a headless weston with a runtime folder of its own. With
# QT_QPA_PLATFORM=wayland, so that Qt cannot fall back to X11, the program opens a toplevel window:
# the compositor's protocol log (weston --debug, weston-debug proto) shows the window's title and
# app id as the program sent them, and weston's own screenshot of the output shows the picture
# region pixel for pixel as the composite of the opening step. WORK_DIR keeps the logs and the
# screenshot to look at.
#
# Headless weston has no input devices and no way to ask a window to close, so this test cannot
# close the window as a user would; the X11 tests check that (Alt+F4, exit code 0). Here the
# program must still be running, silent, when the checks are done, and is then terminated.
set -euo pipefail
program=$1 compare=$2 work=$3 id=$4
source "$(dirname "$0")/../e2e/lib.sh"
title=" Halvorn Silver Cipher Disk - Ostravi's \"Rodazirir\" dated 1665"

rm -rf "$work"
mkdir -p "$work/shots"
runtime=$(mktemp -d)
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# No panel and no animations: the window, as large as the output, then lies at the output's
# corner, and every screenshot shows it settled.
cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
panel-position=none
locking=false
animation=none
startup-animation=none
EOF
socket=cipherdisk-test
weston --backend=headless-backend.so --use-pixman --width=528 --height=582 --socket="$socket" \
    --config="$work/weston.ini" --debug --log="$work/weston.log" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [[ -S $runtime/$socket ]] && break
    sleep 0.1
done
[[ -S $runtime/$socket ]] || { cat "$work/weston.log"; fail "weston did not start"; }
export WAYLAND_DISPLAY=$socket

weston-debug proto >"$work/protocol.log" 2>&1 &
pids+=($!)
sleep 0.3
# Qt's own window decorations would put a title bar above the client area; without them the
# client area is the whole window.
QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

# wait_request PATTERN: waits up to 10 s for a request of the program in the protocol log.
wait_request() {
    for _ in $(seq 100); do
        grep -qF "$1" "$work/protocol.log" && return 0
        kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program ended"; }
        sleep 0.1
    done
    fail "the compositor never received $1 (see $work/protocol.log)"
}
wait_request ".set_title(\"$title\")"
echo "ok: the compositor received the window's title '$title'"
wait_request ".set_app_id(\"$id\")"
echo "ok: its app id is the desktop entry's name, $id"

# The first frames may still be on their way: the view is checked until it is right, for 10 s.
differing=unknown
for _ in $(seq 30); do
    rm -f "$work"/shots/*
    (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1) || true
    shots=("$work"/shots/*.png)
    if [[ -f ${shots[0]} ]]; then
        cp "${shots[0]}" "$work/view.png"
        differing=$("$compare" "$work/view.png" 1 || true)
        [[ $differing == 0 ]] && break
    fi
    sleep 0.3
done
[[ $differing == 0 ]] ||
    fail "the picture region differs from the composite of step 1 in $differing pixels (see $work/view.png)"
echo "ok: weston's screenshot shows the picture region exactly as the composite of step 1"

kill -0 "$program_pid" 2>/dev/null || fail "the program ended on its own"
[[ ! -s $work/program.log ]] || { cat "$work/program.log"; fail "the program printed messages"; }
echo "ok: the program runs on Wayland without a message"
