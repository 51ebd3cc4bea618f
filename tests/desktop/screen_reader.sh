#!/usr/bin/env bash
# screen_reader.sh PROGRAM: inside the X session that xsession.sh set up, a session bus of its
# own with the accessibility bus, the program with the toolkit's accessibility always on, and
# screen_reader.py reading it through the bus while it turns the slider with keys.
set -euo pipefail
program=$1
source "$(dirname "$0")/../e2e/lib.sh"
if [[ -z ${SCREEN_READER_SESSION:-} ]]; then
    exec env SCREEN_READER_SESSION=1 dbus-run-session -- "$0" "$@"
fi
work=$(mktemp -d)
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
launcher=$!
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/stderr" &
pid=$!
cleanup() {
    kill "$pid" "$launcher" 2>/dev/null || true
    wait "$pid" "$launcher" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
win=$(wait_window "$pid")
xdotool windowactivate --sync "$win"
/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$pid" || fail "the reader did not hear the turns"
echo "ok: the slider on the bus, and a value set there moves the disk"
