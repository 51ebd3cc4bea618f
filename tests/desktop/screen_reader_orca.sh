#!/usr/bin/env bash
# screen_reader_orca.sh PROGRAM: inside screen_reader_session.sh's session with Orca, opens the
# program with the toolkit's accessibility on and checks what Orca speaks as the slider moves.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$XDG_RUNTIME_DIR/program.err" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
win=$(wait_window "$pid")
xdotool windowactivate --sync "$win"
/usr/bin/python3 "$here/screen_reader_orca.py" "$win"
