#!/usr/bin/env bash
# package.sh BUILD_DIR
# The Windows packages of a built tree: the ZIP holds the one executable; the installer installs
# it silently (/S) under Program Files with a Start-menu entry, the installed program starts and
# ends with exit code 0, and the uninstaller takes both away again.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

cpack --config "$build/CPackConfig.cmake" -G "ZIP;NSIS" -B "$WORK/packages" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -5 "$WORK/cpack.log")"
zip=$(ls "$WORK"/packages/cipherdisk-*-win64.zip)
installer=$(ls "$WORK"/packages/cipherdisk-*-win64.exe)
[[ $(unzip -Z1 "$zip") == "cipherdisk-"*"-win64/cipherdisk.exe" ]] ||
    fail "the ZIP holds $(unzip -Z1 "$zip" | tr '\n' ' ')"
echo "ok: the ZIP holds the one executable"

"$wine_run" "$installer" /S
# The session's C: drive may be another prefix's.
drive=$(readlink -f "$WINEPREFIX/dosdevices/c:")
installed="$drive/Program Files/Cipher Disk"
[[ -f $installed/cipherdisk.exe && -f $installed/Uninstall.exe ]] ||
    fail "the installer left no program and uninstaller in Program Files"
entry=$(find "$drive" -path "*Start Menu/Programs/Cipher Disk/Cipher Disk.lnk" | head -1)
[[ -n $entry ]] || fail "the installer made no Start-menu entry"
echo "ok: installed silently, with a Start-menu entry and an uninstaller"

"$wine_run" 'C:\Program Files\Cipher Disk\cipherdisk.exe' &
pid=$!
win=$(wait_main)
xdotool windowactivate --sync "$win" key alt+F4
wait_exit "$pid"
[[ $EXIT_CODE == 0 ]] || fail "the installed program ended with exit code $EXIT_CODE"
echo "ok: the installed program starts and ends with exit code 0"

# The uninstaller hands its work to a copy of itself and returns at once.
"$wine_run" 'C:\Program Files\Cipher Disk\Uninstall.exe' /S
for _ in $(seq 200); do
    [[ -e $installed/cipherdisk.exe || -e $entry ]] || break
    sleep 0.1
done
[[ ! -e $installed/cipherdisk.exe && ! -e $entry ]] ||
    fail "the uninstaller left the program or its Start-menu entry"
echo "ok: the uninstaller removes the program and its Start-menu entry"
