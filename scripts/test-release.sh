#!/usr/bin/env bash
# test-release.sh SUITE [COMMAND...]
# Runs the README's test commands, the Linux suite's and the browser suite's (or COMMAND), on
# another Debian release, in a fresh minimal system of that release made with debootstrap from
# this machine's own Debian package source. A fresh system each time proves the set-up there as
# well; only the downloaded packages are kept, in
# $CIPHERDISK_RELEASE_CACHE (default /var/cache/cipherdisk-releases), so that a second run need not
# fetch them again. The sources are the current commit, cloned into the new system. Needs root, as
# debootstrap and chroot do.
#   bash scripts/test-release.sh trixie
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

suite=${1:-}
[[ $suite =~ ^[a-z]+$ ]] || { echo "usage: test-release.sh SUITE [COMMAND...]" >&2; exit 2; }
shift
(($#)) || set -- bash -c 'bash scripts/test.sh && PRESET=web bash scripts/test.sh'

if [[ $(id -u) -ne 0 ]]; then
    echo "test-release: making a Debian system with debootstrap and entering it needs root;" \
        "run it as root" >&2
    exit 1
fi
if ! command -v debootstrap >/dev/null; then
    source scripts/debian-packages.sh
    install_missing test-release debootstrap
fi

# The mirror this machine installs Debian's packages from: the first URIs of its Debian sources,
# or of its one-line list where it has no such file (as a system made by debootstrap).
mirror=$(sed -n 's/^URIs: *\([^ ]*debian\/*\)$/\1/p' /etc/apt/sources.list.d/debian.sources \
    2>/dev/null | head -n1 || true)
[[ -n $mirror ]] ||
    mirror=$(awk '$1 == "deb" && $2 ~ /debian\/?$/ { print $2; exit }' /etc/apt/sources.list \
        2>/dev/null || true)
[[ -n $mirror ]] || { echo "test-release: this machine names no Debian mirror" >&2; exit 1; }

cache=${CIPHERDISK_RELEASE_CACHE:-/var/cache/cipherdisk-releases}/$suite
mkdir -p "$cache/debootstrap" "$cache/apt"
system=$(mktemp -d "${TMPDIR:-/var/tmp}/cipherdisk-$suite.XXXXXX")
# The root of a system is open to all, as apt's unprivileged downloader needs.
chmod 755 "$system"

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
    # Only a system whose mounts are all gone is removed, so that nothing of the host goes with it.
    if ! grep -q " $system/" /proc/mounts; then
        rm -rf --one-file-system "$system"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bind() {
    mkdir -p "$system/$2"
    mount --bind "$1" "$system/$2"
    mounted+=("$system/$2")
}

started=$SECONDS
echo "test-release: making a minimal Debian $suite system from $mirror"
if ! debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$suite" "$system" \
    "$mirror" >"$cache/debootstrap.log" 2>&1; then
    tail -n 20 "$cache/debootstrap.log" >&2
    echo "test-release: debootstrap failed; its log is $cache/debootstrap.log" >&2
    exit 1
fi
# The system lives for one run: dpkg need not wait for each file it writes to reach the disk.
echo force-unsafe-io >"$system/etc/dpkg/dpkg.cfg.d/cipherdisk-unsafe-io"
cp /etc/resolv.conf "$system/etc/resolv.conf"
# This machine's certificate authorities go in beside its resolver: where its network reaches
# the npm registry through a proxy of its own, only they let the suite's fetch from it in.
extra_ca=()
if [[ -s /etc/ssl/certs/ca-certificates.crt ]]; then
    mkdir -p "$system/etc/ssl"
    # With those this machine itself was handed, as a system made by this script is.
    cat /etc/ssl/certs/ca-certificates.crt ${NODE_EXTRA_CA_CERTS:+"$NODE_EXTRA_CA_CERTS"} \
        >"$system/etc/ssl/host-ca-certificates.crt"
    extra_ca=(NODE_EXTRA_CA_CERTS=/etc/ssl/host-ca-certificates.crt)
fi
# Downloaded packages stay in the cache between runs.
rm -f "$system/etc/apt/apt.conf.d/docker-clean"
bind "$cache/apt" /var/cache/apt/archives
mkdir -p "$cache/apt/partial"
# apt downloads as its own user, whose number is the new system's.
chroot "$system" chown _apt:root /var/cache/apt/archives/partial
bind /proc /proc
bind /sys /sys
bind /dev /dev
bind /dev/pts /dev/pts
mount -t tmpfs -o mode=1777 tmpfs "$system/dev/shm" && mounted+=("$system/dev/shm")
# The screen-reader tests inside take turns with this machine's through its lock file.
orca_lock=()
if [[ -n ${CIPHERDISK_ORCA_LOCK:-} ]]; then
    mkdir -p "$(dirname "$CIPHERDISK_ORCA_LOCK")"
    bind "$(dirname "$CIPHERDISK_ORCA_LOCK")" "$(dirname "$CIPHERDISK_ORCA_LOCK")"
    orca_lock=(CIPHERDISK_ORCA_LOCK="$CIPHERDISK_ORCA_LOCK")
fi
echo "test-release: $suite made in $((SECONDS - started)) s"

git clone -q --no-hardlinks "$root" "$system/src"
git -C "$system/src" checkout -q "$(git -C "$root" rev-parse HEAD)"

# Inside, only what a fresh login has: no variables of this machine's session.
status=0
chroot "$system" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TERM="${TERM:-dumb}" CI="${CI:-}" "${extra_ca[@]}" "${orca_lock[@]}" \
    /bin/bash -c 'cd /src && "$@"' test-release "$@" || status=$?
echo "test-release: $suite: '$*' exited with $status after $((SECONDS - started)) s"
exit "$status"
