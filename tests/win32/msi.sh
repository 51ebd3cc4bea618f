#!/usr/bin/env bash
# msi.sh BUILD_DIR WXS ICON PICTURES
# The Windows Installer package, as a deployment tool uses it under Wine: an older version and then
# the built one install silently, per machine; the newer replaces the older, and Apps & Features
# lists the program once, with its version, publisher, icon and removal. The Start-menu shortcut
# starts the installed program, whose window shows the opening view pixel for pixel. The silent
# removal leaves nothing of the program in the prefix: no file, no shortcut, no registry key.
set -euo pipefail
build=$1 wxs=$2 icon=$3
export PICTURES=$4
source "$(dirname "$0")/lib.sh"
# Wine would mirror the Start-menu shortcut as a menu entry in the home folder of whoever runs the
# tests, outside the prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

cmake --build "$build" --target msi >"$WORK/build.log" 2>&1 ||
    fail "the msi target failed: $(tail -5 "$WORK/build.log")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
msi=$build/cipherdisk-$version-win64.msi
[[ -f $msi ]] || fail "the msi target made no $msi"
# An older version of the same program, from the same source.
older=$WORK/cipherdisk-0.9.0-win64.msi
cmake -DWXS="$wxs" -DPROGRAM="$build/cipherdisk.exe" -DICON="$icon" -DVERSION=0.9.0 \
    -DOUT="$older" -P "$here/../../cmake/BuildMsi.cmake" >"$WORK/older.log" 2>&1 ||
    fail "the older package could not be built: $(tail -5 "$WORK/older.log")"

# property PACKAGE NAME: a property of the package's Property table.
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v k="$2" '$1 == k { print $2 }'; }
product=$(property "$msi" ProductCode)
older_product=$(property "$older" ProductCode)
while read -r name expected; do
    [[ $(property "$msi" "$name") == "$expected" ]] ||
        fail "the package's $name is '$(property "$msi" "$name")', not '$expected'"
done <<PROPERTIES
ProductName Cipher Disk
ProductVersion $version
Manufacturer Cipher Disk
ALLUSERS 1
ARPPRODUCTICON cipherdisk.ico
UpgradeCode $(property "$older" UpgradeCode)
PROPERTIES
[[ $product =~ ^\{[0-9A-F-]{36}\}$ && $product != "$older_product" ]] ||
    fail "the product codes of two versions are '$product' and '$older_product'"
echo "ok: per machine, the upgrade code of every version, a product code of each: $product"

drive=$(readlink -f "$WINEPREFIX/dosdevices/c:")
windows_path() { echo "Z:${1//\//\\}"; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# What the prefix holds that an installer may touch: every file and folder of the C: drive, and
# the machine's and the user's registry, each key with its values.
snapshot() {
    (cd "$drive" && find . -path ./windows/temp -prune -o -print | LC_ALL=C sort) >"$1.files"
    for root in HKLM HKCU; do
        "$wine_run" reg export "$root" "$(windows_path "$1.$root")" /y >/dev/null
        iconv -f UTF-16LE -t UTF-8 "$1.$root" | tr -d '\r' >"$1.$root.txt"
    done
}
snapshot "$WORK/before"

msiexec() {
    local status=0
    "$wine_run" msiexec "$1" "$(windows_path "$2")" /qn || status=$?
    [[ $status == 0 ]] || fail "msiexec $1 $(basename "$2") /qn ended with $status"
}
msiexec /i "$older"
msiexec /i "$msi"
installed="$drive/Program Files/Cipher Disk"
[[ $(ls "$installed") == cipherdisk.exe ]] ||
    fail "Program Files/Cipher Disk holds '$(ls "$installed" | tr '\n' ' ')', not the program"
cmp -s "$installed/cipherdisk.exe" "$build/cipherdisk.exe" || fail "the installed program is not the built one"
entry=$("$wine_run" reg query "$uninstall_key\\$product" | tr -d '\r') ||
    fail "Apps & Features has no entry $product"
if "$wine_run" reg query "$uninstall_key\\$older_product" >/dev/null 2>&1; then
    fail "the older version's entry $older_product is still listed after the upgrade"
fi
value() { awk -v v="$1" '$1 == v { $1 = ""; $2 = ""; sub(/^  /, ""); print }' <<<"$entry"; }
while read -r name expected; do
    [[ $(value "$name") == "$expected" ]] || fail "the entry's $name is '$(value "$name")'"
done <<VALUES
DisplayName Cipher Disk
DisplayVersion $version
Publisher Cipher Disk
UninstallString MsiExec.exe /X$product
URLInfoAbout https://cipherdisk.org/
NoModify 0x1
NoRepair 0x1
VALUES
# Apps & Features shows the icon that the installer keeps among the product's published data.
product_icon=$("$wine_run" reg query 'HKLM\Software\Classes\Installer\Products' /s /v ProductIcon |
    tr -d '\r' | awk '$1 == "ProductIcon" { print $3 }')
[[ $product_icon == 'C:\windows\Installer\'"$product"'\cipherdisk.ico' ]] ||
    fail "the product's icon is '$product_icon'"
cmp -s "$drive/windows/Installer/$product/cipherdisk.ico" "$icon" ||
    fail "the product's icon is not the program's"
echo "ok: the newer package replaced the older; Apps & Features lists Cipher Disk $version"

# Wine 8 puts the shortcut into the user's Start menu even for a per-machine install, where
# Windows puts it into the menu of all users.
shortcut=$(cd "$drive" && find . -path "*/Start Menu/Programs/Cipher Disk.lnk")
[[ -n $shortcut ]] || fail "no Start-menu shortcut 'Cipher Disk'"
shortcut=${shortcut#./}
"$wine_run" start /wait "C:\\${shortcut//\//\\}" &
pid=$!
win=$(activate_main)
differing=$(view_differs "$win" 1)
[[ $differing == 0 ]] || fail "the installed program's view differs from step 1 in $differing pixels"
xdotool key alt+F4
wait_exit "$pid"
[[ $EXIT_CODE == 0 ]] || fail "the program started from the shortcut ended with $EXIT_CODE"
echo "ok: the Start-menu shortcut starts the installed program, which shows step 1 exactly"

msiexec /x "$msi"
snapshot "$WORK/after"
# The installer's own cache folder, which the first install makes on a fresh prefix, stays, empty,
# as on every Windows.
[[ -z $(ls -A "$drive/windows/Installer") ]] ||
    fail "the installer's cache keeps $(ls -A "$drive/windows/Installer" | tr '\n' ' ')"
grep -vx ./windows/Installer "$WORK/after.files" >"$WORK/after.kept" || true
diff -u "$WORK/before.files" "$WORK/after.kept" ||
    fail "files of the program are left in the prefix (+) or gone from it (-)"
names_program() { grep -i -n -E "cipher ?disk|${product//[\{\}]/}" "$1"; }
for root in HKLM HKCU; do
    if names_program "$WORK/before.$root.txt"; then fail "$root names the program before it is installed"; fi
    if names_program "$WORK/after.$root.txt"; then fail "$root still names the program after its removal"; fi
done
echo "ok: the silent removal leaves no file, shortcut or registry entry of the program"
