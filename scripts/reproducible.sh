#!/usr/bin/env bash
# reproducible.sh [linux] [windows]
# Checks that the release builds bit for bit the same: two clean clones of this repository's last
# commit, in folders of different names, each build the release with scripts/release.sh (by
# default for Linux and Windows) one after the other, under different umasks, locales and time
# zones. Their artefacts and the executables in their build folders must be the same bytes; for
# any that differ, diffoscope (Debian's diffoscope-minimal) shows how, and the script ends with
# status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
for platform in "$@"; do
    [[ $platform == linux || $platform == windows ]] ||
        { echo "usage: reproducible.sh [linux] [windows]" >&2; exit 2; }
done
(($#)) || set -- linux windows
started=$SECONDS

# diffoscope without its recommendations, which would bring in hundreds of comparison tools: with
# xxd it compares any two files byte by byte, and it reads .deb, ZIP and PE files with the
# libarchive, unzip and objdump that the set-up installs anyway.
tools=(diffoscope-minimal xxd)
source scripts/debian-packages.sh
install_missing reproducible "${tools[@]}"

# The Windows libraries are built once, here, for both clones.
if [[ " $* " == *" windows "* ]]; then
    bash scripts/setup-windows.sh
    export CIPHERDISK_WINDOWS_DEPS=$root/build-windows-deps/prefix
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
first=$work/first
second=$work/second/a-longer-folder
commit=$(git rev-parse HEAD)
echo "reproducible: building commit ${commit:0:12} twice"

# build CLONE UMASK LOCALE ZONE: clones the commit into CLONE and builds the release there.
build() {
    local clone=$1
    git clone --quiet --no-local "$root" "$clone"
    git -C "$clone" checkout --quiet --detach "$commit"
    echo "reproducible: in $clone (umask $2, LC_ALL=$3, TZ=$4)"
    (cd "$clone" && umask "$2" && LC_ALL=$3 TZ=$4 bash scripts/release.sh "${@:5}") |
        sed 's/^/    /'
}
build "$first" 022 C UTC "$@"
# Apart in time by at least a second, whatever the build's length.
sleep 1
build "$second" 002 C.UTF-8 Pacific/Kiritimati "$@"

# What each build made: the release folder's files, and the executables as built.
version=$(sed -n 's/^project(cipherdisk VERSION \([^ ]*\) .*/\1/p' "$first/CMakeLists.txt")
artefacts() {
    local builds=$1/build-release
    (cd "$builds" && export LC_ALL=C && ls -d "cipherdisk-$version"/* linux/cipherdisk \
        windows/cipherdisk.exe windows/cipherdisk.exe.debug 2>/dev/null || true)
}
diff -u <(artefacts "$first") <(artefacts "$second") ||
    { echo "reproducible: the two builds made different files" >&2; exit 1; }
[[ -n $(artefacts "$first") ]] || { echo "reproducible: the builds made nothing" >&2; exit 1; }

status=0
while read -r artefact; do
    a=$first/build-release/$artefact b=$second/build-release/$artefact
    if cmp -s "$a" "$b"; then
        echo "same: $artefact ($(stat -c %s "$a") bytes)"
    else
        echo "DIFFERENT: $artefact"
        diffoscope --no-progress --text - "$a" "$b" || true
        status=1
    fi
done < <(artefacts "$first")
echo "reproducible: $((SECONDS - started)) s for $*"
if ((status)); then
    echo "reproducible: FAIL: the two builds differ" >&2
    exit 1
fi
echo "reproducible: ok: the two builds are the same bytes"
