#!/usr/bin/env bash
# install_tree.sh BUILD_DIR SOURCE_DIR APP_ID BINDIR DATADIR MANDIR DOCDIR
# `cmake --install` into a fresh prefix puts there exactly the program's files, each where a
# desktop or `man` looks for it: the executable, the desktop entry, the metainfo and one icon per
# size in the hicolor theme, all named by the application id, the manual page, and the copyright
# file and changelog.
set -euo pipefail
build=$1 src=$2 id=$3 bindir=$4 datadir=$5 mandir=$6 docdir=$7
source "$src/tests/e2e/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

sizes=(32 48 64 128 256)
expected=("$bindir/cipherdisk" "$datadir/applications/$id.desktop"
    "$datadir/metainfo/$id.metainfo.xml" "$mandir/man1/cipherdisk.1.gz" "$docdir/copyright"
    "$docdir/changelog.gz")
for size in "${sizes[@]}"; do
    expected+=("$datadir/icons/hicolor/${size}x$size/apps/$id.png")
done
echo "Installed under $prefix:"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) | tee "$work/installed"
diff -u <(printf '%s\n' "${expected[@]}" | sort) "$work/installed" ||
    fail "the installed files are not exactly the expected ones (- expected, + installed)"

[[ -x $prefix/$bindir/cipherdisk ]] || fail "the executable is not executable"
cmp "$src/desktop/$id.desktop" "$prefix/$datadir/applications/$id.desktop"
cmp "$src/desktop/$id.metainfo.xml" "$prefix/$datadir/metainfo/$id.metainfo.xml"
cmp "$src/docs/cipherdisk.1" <(gzip -dc "$prefix/$mandir/man1/cipherdisk.1.gz") ||
    fail "the installed manual page is not docs/cipherdisk.1"
# The picture-set check holds each committed icon to its size.
for size in "${sizes[@]}"; do
    cmp "$src/pictures/icon-$size.png" "$prefix/$datadir/icons/hicolor/${size}x$size/apps/$id.png"
done

# What the menu reads from the entry leads to the installed program and icon.
entry=$prefix/$datadir/applications/$id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon_line=$(sed -n 's/^Icon=//p' "$entry")
[[ -x $prefix/$bindir/${exec_line%% *} ]] || fail "Exec=$exec_line is not the installed program"
[[ $icon_line == "$id" ]] || fail "Icon=$icon_line is not the application id $id"
metainfo=$prefix/$datadir/metainfo/$id.metainfo.xml
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
echo "ok: exactly the ${#expected[@]} expected files, and the entry names the program and its icon"
