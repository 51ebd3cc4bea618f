#!/usr/bin/env bash
# xsession.sh COMMAND [ARGS...]
# Runs COMMAND inside a fresh virtual X server with a window manager, as a user's desktop would
# be, and tears both down afterwards. The display is chosen free by the server itself.
#
# Sourced, it only defines start_x_session and stop_x_session, for a session that has more to set
# up around them (tests/win32/wine-xsession.sh).
set -euo pipefail

x_server=""
x_wm=""

# start_x_session WHO: starts the server and the window manager and exports DISPLAY; WHO names
# the caller in a message when either does not start, and then the shell exits with 1.
start_x_session() {
    local who=$1 fifo number
    # Without -noreset the server starts afresh whenever its last client leaves, and a client
    # that connects just then is dropped: the readiness checks below made openbox die that way in
    # 2 of 70 starts.
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    x_server=$!
    if ! read -r -t 20 number <"$fifo"; then
        rm -f "$fifo"
        echo "$who: the X server did not start" >&2
        exit 1
    fi
    rm -f "$fifo"
    export DISPLAY=":$number"

    openbox --sm-disable >/dev/null 2>&1 &
    x_wm=$!
    # Windows are activated, and keys reach them, only once the window manager has the screen.
    for _ in $(seq 200); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then break; fi
        if ! kill -0 "$x_wm" 2>/dev/null; then break; fi
        sleep 0.05
    done
    if ! kill -0 "$x_wm" 2>/dev/null ||
        ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        echo "$who: the window manager did not start" >&2
        exit 1
    fi
    # The first key a test sends through the server's test device makes the server switch the
    # core keyboard over to that device and tell every client that the keyboard mapping changed;
    # the window manager then takes its key bindings afresh, and a key that arrives meanwhile
    # passes it by (Alt+F4 went to the window instead of closing it in 4 of 20 fresh sessions on
    # Debian 13, and in none of 65 after this). One Shift now makes that switch while no test
    # listens.
    if command -v xdotool >/dev/null; then xdotool key shift; fi
}

stop_x_session() {
    kill $x_wm $x_server 2>/dev/null || true
    wait $x_wm $x_server 2>/dev/null || true
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    if (($# == 0)); then
        echo "usage: xsession.sh COMMAND [ARGS...]" >&2
        exit 2
    fi
    trap stop_x_session EXIT
    start_x_session xsession
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    "$@"
fi
