#!/usr/bin/env bash
# screen_reader_session.sh COMMAND [ARGS...]: inside the X session that xsession.sh set up, runs
# COMMAND beside a real screen reader: a session bus of its own with the accessibility bus,
# speech-dispatcher and Debian's Orca, all with a private HOME and runtime folder, Orca writing
# every utterance to its debug log, whose path COMMAND finds in ORCA_DEBUG_LOG.
#
# Orca does not start while another process named orca runs for the same user, and its --replace
# would end that one, whoever's it is: with another Orca running, the test is skipped (77). The
# tests that start Orca hold one CTest lock, so that they do not meet in one run.
set -euo pipefail

if [[ -z ${SCREEN_READER_SESSION:-} ]]; then
    for tool in orca speech-dispatcher dbus-run-session /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
    done
    work=$(mktemp -d "${TMPDIR:-/tmp}/screen-reader.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/run"
    chmod 700 "$work/run"
    chmod 755 "$work"
    # Test sessions that may meet, such as a suite on this machine and one in a system made by
    # scripts/test-release.sh, which shares the machine's processes, take turns through the
    # lock file CIPHERDISK_ORCA_LOCK names. The lock is held here, not by the session's own
    # processes, so that one left behind cannot keep it.
    if [[ -n ${CIPHERDISK_ORCA_LOCK:-} ]]; then
        exec 9>>"$CIPHERDISK_ORCA_LOCK"
        flock 9
    fi
    # Orca will not start beside another of the same user, and its --replace would end that one.
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        echo "SKIP: another Orca runs for this user, and a second one would not start" >&2
        exit 77
    fi
    status=0
    env SCREEN_READER_SESSION="$work" HOME="$work/home" \
        XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
        dbus-run-session -- "$0" "$@" 9>&- || status=$?
    exit "$status"
fi

work=$SCREEN_READER_SESSION
export ORCA_DEBUG_LOG=$work/run/orca.log
orca="" terminal="" launcher=""
cleanup() {
    # Orca first, so that its terminal, which then ends, collects it.
    [[ -n $orca ]] && kill "$orca" 2>/dev/null
    if [[ -n $terminal ]]; then
        for _ in $(seq 100); do
            kill -0 "$terminal" 2>/dev/null || break
            sleep 0.1
        done
        kill "$terminal" 2>/dev/null || true
        wait "$terminal" 2>/dev/null || true
    fi
    [[ -n $launcher ]] && kill "$launcher" 2>/dev/null
    wait 2>/dev/null || true
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/run/bus.out" 2>&1 &
launcher=$!
# Orca, started before the accessibility bus is up, waits on it for good.
for _ in $(seq 300); do
    xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: && break
    sleep 0.1
done
# A speech server of its own, on the private runtime folder's socket, ending a few seconds after
# its last client. Where there is no sound device it gives up, and Orca still logs every
# utterance, which is what the tests read.
speech-dispatcher -d -t 5 >/dev/null 2>&1 || true
# Orca writes its log in blocks to a file and line by line to a terminal: through one, each
# utterance is in the log as soon as it is spoken.
script -qfec 'exec orca --debug-file=/dev/tty' /dev/null >"$ORCA_DEBUG_LOG" 2>&1 &
terminal=$!
# Orca says so once it listens; a loaded machine may take long to get there.
for _ in $(seq 600); do
    grep -aq "SPEECH OUTPUT: 'Screen reader on" "$ORCA_DEBUG_LOG" 2>/dev/null && break
    kill -0 "$terminal" 2>/dev/null || break
    sleep 0.1
done
orca=$(pgrep -P "$terminal" -x orca || true)
if ! grep -aq "SPEECH OUTPUT: 'Screen reader on" "$ORCA_DEBUG_LOG" 2>/dev/null; then
    if [[ -z $orca ]] && pgrep -u "$(id -u)" -x orca >/dev/null; then
        echo "SKIP: another Orca started meanwhile for this user" >&2
        exit 77
    fi
    echo "FAIL: Orca did not start:" >&2
    tail -n 20 "$ORCA_DEBUG_LOG" "$work/run/bus.out" >&2
    exit 1
fi
"$@"
