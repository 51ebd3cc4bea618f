#!/usr/bin/env bash
# executable.sh CIPHERDISK.EXE
# The program is one self-contained file: it imports only DLLs that Windows itself ships, and it
# carries its stored layout as RCDATA TFORM1 and its icon MAINICON, one image of 32 x 32 pixels
# at 32 bits per pixel.
set -euo pipefail
program=$1
source "$(dirname "$0")/../e2e/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

system_dlls=" ADVAPI32.dll COMCTL32.dll COMDLG32.dll GDI32.dll KERNEL32.dll msvcrt.dll ole32.dll
    OLEAUT32.dll SHELL32.dll USER32.dll UxTheme.dll WS2_32.dll "
imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p')
[[ -n $imports ]] || fail "no imports are listed: is this a Windows program?"
for dll in $imports; do
    [[ ${system_dlls,,} == *" ${dll,,} "* ]] || fail "the program needs $dll, which Windows does not ship"
done
echo "ok: the program imports only system DLLs: $(echo $imports)"

resources=$(wrestool -l "$program")
grep -q -- "--type=10 --name='TFORM1'" <<<"$resources" || fail "no RCDATA TFORM1: $resources"
grep -q -- "--type=14 --name='MAINICON'" <<<"$resources" || fail "no icon MAINICON: $resources"
wrestool -x --type=14 --name=MAINICON "$program" >"$work/icon.ico"
[[ $(identify -format '%w x %h %z\n' "$work/icon.ico") == "32 x 32 8" ]] ||
    fail "the icon is $(identify -format '%w x %h, depth %z; ' "$work/icon.ico")"
# The one image's header: 32 bits per pixel.
wrestool -x --raw --type=3 "$program" >"$work/image"
bits=$(od -An -tu2 -j14 -N2 "$work/image" | tr -d ' ')
[[ $bits == 32 ]] || fail "the icon's image has $bits bits per pixel"
[[ $(wrestool -l --type=3 "$program" | wc -l) == 1 ]] || fail "the icon has more than one image"
echo "ok: RCDATA TFORM1 and the icon MAINICON (one 32 x 32 image, 32 bits per pixel)"
