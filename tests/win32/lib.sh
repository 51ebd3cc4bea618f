# Helpers for driving the Windows program under Wine in the X session of wine-xsession.sh, on top
# of the helpers of the Linux end-to-end tests.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=$here/../../scripts/wine-run.sh
caption=' Halvorn Silver Cipher Disk - Ostravi'"'"'s "Rodazirir" dated 1665'

# probe REQUEST...: what the probe reads from the program's window (win32_probe.exe).
probe() { "$wine_run" "$PROBE" "$@" | tr -d '\r'; }

# wait_main: the program's main window, by its caption.
wait_main() { wait_search "main window" --name "Halvorn Silver Cipher Disk"; }

# activate_main: the program's main window once it is shown and activated, checked to carry the
# program's whole caption.
activate_main() {
    local win
    win=$(wait_main)
    xdotool windowactivate --sync "$win"
    sleep 0.5
    [[ $(xdotool getwindowname "$win") == "$caption" ]] ||
        fail "the caption is '$(xdotool getwindowname "$win")'"
    echo "$win"
}

# view_differs WINDOW STEP [SCAN_X SCAN_Y DISK_X DISK_Y]: the number of pixels of the picture
# region that differ from STEP.
view_differs() {
    xwd -id "$1" -silent | convert xwd:- ppm:"$WORK/view.ppm"
    "$here/../support/composite.py" "$WORK/view.ppm" "$2" "$PICTURES" "${@:3}" || true
}
