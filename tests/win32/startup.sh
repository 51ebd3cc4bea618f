#!/usr/bin/env bash
# startup.sh CIPHERDISK.EXE WIN32_PROBE.EXE
# How the Windows program starts: a damaged stored picture gives one error box captioned with the
# title that the executable's file name gives, no main window, and exit code 1; the launcher's
# show commands 3 and 7 open the window maximised and minimised, and no other value acts.
set -euo pipefail
program=$1
export PROBE=$2
source "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A copy of the program whose first stored bitmap has lost its signature: the file image of a
# picture record follows its type name and its 4-byte length.
damage() {
    python3 - "$program" "$1" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
record = data.find(b"\x07TBitmap")
if record < 0 or data[record + 12:record + 14] != b"BM":
    sys.exit("startup.sh: no bitmap record found in the program")
data[record + 12:record + 14] = b"XX"
open(sys.argv[2], "wb").write(data)
PY
}

while read -r name title; do
    mkdir -p "$WORK/$name.d"
    copy=$WORK/$name.d/$name
    damage "$copy"
    "$wine_run" "$copy" 2>"$WORK/stderr" &
    pid=$!
    box=$(wait_name "$title")
    sleep 0.5
    count=$( (xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true) | wc -l)
    [[ $count -eq 1 ]] || fail "$name: $count windows are shown, not the error box alone"
    # What the box says also goes to the standard error, in lines that end as Windows' do.
    tr -d '\r' <"$WORK/stderr" >"$WORK/said"
    grep -qx "$title: Bitmap image is not valid." "$WORK/said" ||
        fail "$name: the box does not say why: $(cat "$WORK/said")"
    xdotool windowactivate --sync "$box" key Return
    wait_exit "$pid"
    [[ $EXIT_CODE == 1 ]] || fail "$name: exit code $EXIT_CODE after a start-up failure"
    tr -d '\r' <"$WORK/stderr" >"$WORK/said"
    [[ $(grep -c "^$title:" "$WORK/said") == 1 ]] || fail "$name: more than one box was shown"
    echo "ok: $name shows one box captioned '$title' and ends with exit code 1"
done <<'NAMES'
CIPHER.DISK.EXE Cipher
cipherDisk.exe cipherdisk
NAMES

# The show command from the launcher: 3 maximises, 7 minimises without activating, and 1 and 2
# leave the window as it is stored, normal.
while read -r command state visible; do
    "$wine_run" "$PROBE" launch "$command" "$program" &
    launcher=$!
    for _ in $(seq 100); do
        probe state >"$WORK/state" 2>/dev/null && break
        sleep 0.1
    done
    sleep 1
    [[ $(probe state) == "$state" ]] || fail "show command $command opened the window $(probe state)"
    shown=$( (xdotool search --onlyvisible --name "Halvorn Silver Cipher Disk" 2>/dev/null || true) | wc -l)
    [[ $shown == "$visible" ]] || fail "show command $command: $shown windows are seen, not $visible"
    probe close
    wait_exit "$launcher"
    [[ $EXIT_CODE == 0 ]] || fail "show command $command: exit code $EXIT_CODE after closing"
    echo "ok: show command $command opens the window $state"
done <<'COMMANDS'
3 maximized 1
7 minimized 0
2 normal 1
1 normal 1
COMMANDS
