#!/usr/bin/env bash
# wine-xsession.sh COMMAND [ARGS...]
# Runs COMMAND, which starts Windows programs through scripts/wine-run.sh, inside a fresh virtual
# X server with a window manager, as a user's desktop would be, and tears both down afterwards.
# The display is chosen free by the server itself.
#
# The session has a Wine server of its own (a session prefix of scripts/wine-run.sh), so that
# sessions running side by side keep their keyboard focus; its C: drive is the test run's prefix
# (CIPHERDISK_WINEPREFIX, made on first use), or one made for this session alone when none is set.
set -euo pipefail

if (($# == 0)); then
    echo "usage: wine-xsession.sh COMMAND [ARGS...]" >&2
    exit 2
fi
runner=$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-run.sh

own_run_prefix=""
if [[ -z ${WINEPREFIX:-} && -z ${CIPHERDISK_WINEPREFIX:-} ]]; then
    own_run_prefix=$(mktemp -d)
    export CIPHERDISK_WINEPREFIX=$own_run_prefix
fi
session_prefix=""
xvfb=""
wm=""
cleanup() {
    # Wine goes first: its desktop process outlives COMMAND and would report the lost X
    # connection on the programs' standard error once the server is gone.
    "$runner" --stop "$session_prefix"
    kill $wm $xvfb 2>/dev/null || true
    wait $wm $xvfb 2>/dev/null || true
    "$runner" --stop "$own_run_prefix"
}
trap cleanup EXIT
session_prefix=$("$runner" --session-prefix)
export WINEPREFIX=$session_prefix

# Without -noreset the server starts afresh whenever its last client leaves, and a client that
# connects just then is dropped: the readiness checks below made openbox die that way in 2 of 70
# starts.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo" || {
    rm -f "$fifo"
    echo "wine-xsession: the X server did not start" >&2
    exit 1
}
rm -f "$fifo"
export DISPLAY=":$number"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Keys reach a Wine window only once the window manager has activated it.
for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then break; fi
    if ! kill -0 "$wm" 2>/dev/null; then break; fi
    sleep 0.05
done
if ! kill -0 "$wm" 2>/dev/null || ! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; then
    echo "wine-xsession: the window manager did not start" >&2
    exit 1
fi

"$@"
