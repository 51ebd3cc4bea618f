#!/usr/bin/env bash
# executable.sh CIPHERDISK.EXE
# The program is one self-contained file: it imports only DLLs that Windows itself ships, and it
# carries its stored layout as RCDATA TFORM1 and its icon MAINICON, one image of 32 x 32 pixels
# at 32 bits per pixel. It keeps its hardening (ASLR with high-entropy addresses, NX), and its
# header no build time.
set -euo pipefail
program=$1
source "$(dirname "$0")/../e2e/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

system_dlls=" ADVAPI32.dll COMCTL32.dll COMDLG32.dll GDI32.dll KERNEL32.dll msvcrt.dll OLEACC.dll ole32.dll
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

# The loader may place the program anywhere in the 64-bit address space, which needs the
# relocations to be kept (ASLR with high-entropy addresses), and runs no data as code (NX).
header=$(x86_64-w64-mingw32-objdump -p "$program")
characteristics=$(awk '/^DllCharacteristics/ { on = 1; next } on && /^\t\t\t\t\t/ { print $1; next }
    { on = 0 }' <<<"$header")
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
    grep -qx "$flag" <<<"$characteristics" ||
        fail "the program lacks $flag; its DllCharacteristics are: $(echo $characteristics)"
done
sections=$(x86_64-w64-mingw32-objdump -h "$program")
grep -q ' \.reloc ' <<<"$sections" || fail "the program has no relocations, so it cannot be moved"
# The header's time stamp (four bytes after the "PE\0\0" signature and the machine type) is zero:
# a build time there would make every build of the same sources differ.
pe=$(od -An -tu4 -j60 -N4 "$program" | tr -d ' ')
stamp=$(od -An -tu4 -j$((pe + 8)) -N4 "$program" | tr -d ' ')
[[ $stamp == 0 ]] || fail "the header carries the time stamp $stamp"
echo "ok: ASLR with high-entropy addresses, NX, relocations kept, no time stamp in the header"
