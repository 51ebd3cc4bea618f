#!/usr/bin/env bash
# Without any display the program says so in one plain sentence, with how to run it under a
# virtual X server, and ends with exit code 1: no toolkit messages.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
code=0
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1) || code=$?
[[ $code == 1 ]] || fail "exit code $code without a display"
[[ $(wc -l <<<"$output") == 1 ]] || fail "more than one line: $output"
grep -q "no display" <<<"$output" || fail "does not say there is no display: $output"
grep -q "xvfb-run" <<<"$output" || fail "does not say how to run it under Xvfb: $output"
echo "ok: $output"
