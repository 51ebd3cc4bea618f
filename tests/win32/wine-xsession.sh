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
source "$(dirname "$0")/../e2e/xsession.sh"
session_prefix=""
cleanup() {
    # Wine goes first: its desktop process outlives COMMAND and would report the lost X
    # connection on the programs' standard error once the server is gone.
    "$runner" --stop "$session_prefix"
    stop_x_session
    "$runner" --stop "$own_run_prefix"
}
trap cleanup EXIT
session_prefix=$("$runner" --session-prefix)
export WINEPREFIX=$session_prefix
start_x_session wine-xsession

"$@"
