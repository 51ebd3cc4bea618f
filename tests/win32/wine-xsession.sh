#!/usr/bin/env bash
# wine-xsession.sh COMMAND [ARGS...]
# Runs COMMAND, which starts Windows programs through scripts/wine-run.sh, inside a fresh virtual
# X server with a window manager (tests/e2e/xsession.sh), with a Wine server of its own for this
# session, so that sessions running side by side keep their keyboard focus. The Wine processes
# end before the X server does, and the session's prefix is removed afterwards.
#
# The session's C: drive is the test run's prefix (CIPHERDISK_WINEPREFIX, made on first use); a
# run prefix is made for this session alone when none is set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runner=$here/../../scripts/wine-run.sh

if [[ ${1:-} == --inside ]]; then
    shift
    status=0
    "$@" || status=$?
    # Wine's desktop process would otherwise outlive COMMAND and report the lost X connection
    # on the programs' standard error once the server goes.
    "$runner" --stop "$WINEPREFIX"
    exit "$status"
fi

if (($# == 0)); then
    echo "usage: wine-xsession.sh COMMAND [ARGS...]" >&2
    exit 2
fi

own_run_prefix=""
if [[ -z ${WINEPREFIX:-} && -z ${CIPHERDISK_WINEPREFIX:-} ]]; then
    own_run_prefix=$(mktemp -d)
    export CIPHERDISK_WINEPREFIX=$own_run_prefix
fi
session_prefix=""
cleanup() {
    "$runner" --stop "$session_prefix"
    "$runner" --stop "$own_run_prefix"
}
trap cleanup EXIT
session_prefix=$("$runner" --session-prefix)
WINEPREFIX=$session_prefix "$here/../e2e/xsession.sh" "$here/${0##*/}" --inside "$@"
