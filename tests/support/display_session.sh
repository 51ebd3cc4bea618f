#!/usr/bin/env bash
# display_session.sh COMMAND [ARGS...]
# Runs COMMAND, a test program of a back end whose toolkit has no offscreen mode of its own, as
# CTest runs it: in a fresh virtual X server with a window manager (tests/e2e/xsession.sh) and on a
# session bus of its own (dbus-run-session), so that the toolkit finds a display, and the settings
# and accessibility services it asks the bus for answer from this session, never from the user's
# desktop or from none. Both are torn down afterwards; COMMAND's exit code is this script's.
set -euo pipefail
if (($# == 0)); then
    echo "usage: display_session.sh COMMAND [ARGS...]" >&2
    exit 2
fi
source "$(dirname "$0")/../e2e/xsession.sh"
trap stop_x_session EXIT
start_x_session display_session.sh
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- "$@"
