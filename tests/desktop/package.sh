#!/usr/bin/env bash
# package.sh BUILD_DIR SOURCE_DIR OUT_DIR APP_ID VERSION
# CPack builds the Debian package; it holds exactly the program's files under /usr, owned by
# root, and its control data names a maintainer, a description and, as dpkg-shlibdeps found
# them, the packages of every shared library the program links, besides those of what it loads
# at run time. Its changelog is of the package's version and its copyright file carries the
# licence. The package is unpacked into OUT_DIR/root for the tests that run and check it.
set -euo pipefail
build=$1 src=$2 out=$3 id=$4 version=$5
source "$src/tests/e2e/lib.sh"
rm -rf "$out"
mkdir -p "$out"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack could not build the package"; }
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made ${#debs[@]} packages, not one"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "cipherdisk_${version}_$arch.deb" ]] || fail "unexpected name $deb"

echo "== dpkg-deb -I $(basename "$deb")"
dpkg-deb -I "$deb"
echo "== dpkg-deb -c $(basename "$deb")"
dpkg-deb -c "$deb" | tee "$out/contents"

expected=("./usr/bin/cipherdisk" "./usr/share/applications/$id.desktop"
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/man/man1/cipherdisk.1.gz"
    "./usr/share/doc/cipherdisk/copyright" "./usr/share/doc/cipherdisk/changelog.gz")
for size in 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
# Columns: mode, owner/group, size, date, time, path.
diff -u <(printf '%s\n' "${expected[@]}" | sort) \
    <(awk '$1 !~ /^d/ { print $6 }' "$out/contents" | sort) ||
    fail "the package's files are not exactly the expected ones (- expected, + packaged)"
awk '$2 != "root/root" { bad = 1 } END { exit bad }' "$out/contents" ||
    fail "some entries are not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/bin/cipherdisk$' "$out/contents" ||
    fail "the executable is not mode 755"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == cipherdisk ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] ||
    fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
description=$(field Description)
[[ $(head -1 <<<"$description") =~ [a-z] && $(wc -l <<<"$description") -ge 2 ]] ||
    fail "Description has no summary line and long text"

# Every shared library the program needs, looked up in dpkg's own records, is in Depends (with a
# version wherever the library's package declares one).
depends=$(field Depends)
dpkg -x "$deb" "$out/root"
program=$out/root/usr/bin/cipherdisk
needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
[[ -n $needed ]] || fail "objdump finds no shared libraries in the program"
for soname in $needed; do
    path=$(ldd "$program" | awk -v so="$soname" '$1 == so { print $3 }')
    [[ -n $path ]] || fail "$soname is not found on this system"
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null ||
        dpkg -S "/usr$path" 2>/dev/null || true)
    package=${owner%%:*}
    [[ -n $package ]] || fail "no package holds $path"
    tr ',' '\n' <<<"$depends" | awk -v p="$package" '$1 == p { found = 1 }
        END { exit !found }' ||
        fail "Depends ($depends) lacks $package, which holds $soname"
    echo "ok: $soname comes from $package, which Depends names"
done

# What the program loads at run time: Qt's platform plugins for X11 and for Wayland, and the
# window font's stand-in.
for package in qt6-qpa-plugins qt6-wayland fonts-dejavu-core; do
    tr ',' '\n' <<<"$depends" | awk -v p="$package" '$1 == p { found = 1 } END { exit !found }' ||
        fail "Depends ($depends) lacks $package, which the program loads at run time"
done

doc=$out/root/usr/share/doc/cipherdisk
changelog_version=$(gzip -dc "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[[ $changelog_version == "$version" ]] ||
    fail "the changelog's newest entry is $changelog_version, not the package's $version"
# The copyright file's stand-alone licence paragraph, its leading spaces and "." lines undone, is
# the text of LICENSE below its copyright line.
diff -u <(sed -n '/^Copyright (c)/,$p' "$src/LICENSE" | tail -n +3) \
    <(awk 'on { print } prev == "" && $0 == "License: Expat" { on = 1 } { prev = $0 }' \
        "$doc/copyright" | sed 's/^ //; s/^\.$//') ||
    fail "the copyright file's licence is not the text of LICENSE"

# The package's dependencies resolve on this system (a simulation: nothing is installed).
apt-get install --simulate --no-install-recommends "$deb" >"$out/apt.log" 2>&1 ||
    { cat "$out/apt.log"; fail "apt cannot install the package here"; }
desktop-file-validate "$out/root/usr/share/applications/$id.desktop"
echo "ok: the package holds exactly the program's files and its dependencies"
