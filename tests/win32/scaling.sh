#!/usr/bin/env bash
# scaling.sh CIPHERDISK.EXE PICTURES
# On a screen of 120 pixels per inch the window font is drawn larger, its "0" is no longer 13
# pixels high, and the layout is scaled by the new height / 13 when the window is built: the
# client area and the scan's place grow, every picture keeps its own size, and the inner disk
# keeps its place over the printed disk, (74, 53) from the scan's corner.
set -euo pipefail
program=$1
export PICTURES=$2
source "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The session's own registry: other sessions keep 96.
"$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null

"$wine_run" "$program" &
pid=$!
win=$(wait_main)
sleep 0.5
read -r width height < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
# The font of 14 pixels measures 16 or 17 high, depending on the face that stands in for Tahoma.
case "${width}x$height" in
    650x716) scan=28 ;;
    690x761) scan=30 ;;
    *) fail "at 120 pixels per inch the client area is ${width}x$height" ;;
esac
disk_x=$((scan + 74)) disk_y=$((scan + 53))
differing=$(view_differs "$win" 1 "$scan" "$scan" "$disk_x" "$disk_y")
[[ $differing == 0 ]] || fail "the scaled view differs in $differing pixels from the scan at" \
    "($scan, $scan) and the disk at ($disk_x, $disk_y)"
echo "ok: at 120 pixels per inch the client area is ${width}x$height, the scan at ($scan, $scan)," \
    "the disk at ($disk_x, $disk_y)"

xdotool windowactivate --sync "$win" key alt+F4
wait_exit "$pid"
[[ $EXIT_CODE == 0 ]] || fail "Alt+F4 ended the program with exit code $EXIT_CODE"
