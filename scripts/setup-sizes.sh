#!/usr/bin/env bash
# setup-sizes.sh: what each set-up purpose (scripts/setup.sh) installs on a fresh system of this
# machine's Debian release, as apt-get plans it: packages with their dependencies, download and disk. Installs nothing.
#
# A fresh system is stood in for by a private dpkg status that holds the minimal base system (the
# packages of priority "required" and the essential ones, with their dependencies, as debootstrap's
# minbase lays them), made from this machine's apt lists; apt-get then simulates each install
# against that status. Run `apt-get update` first for current figures.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
apt_fresh=(-o "Dir::State::status=$work/status" -o "Dir::State::extended_states=$work/extended"
    -o "Dir::Cache::archives=$work/archives" -o Debug::NoLocking=1)
mkdir -p "$work/archives/partial"
: >"$work/status"

apt-cache dumpavail >"$work/available"
mapfile -t base < <(awk 'BEGIN { RS = ""; FS = "\n" }
    /\nPriority: required(\n|$)/ || /\nEssential: yes(\n|$)/ { sub(/^Package: /, "", $1); print $1 }' \
    "$work/available")
# The base system's closure, then its records marked installed.
apt-get "${apt_fresh[@]}" -s --no-install-recommends install "${base[@]}" >"$work/base.plan"
awk 'FNR == NR { if ($1 == "Inst") { v = $3; sub(/^\(/, "", v); version[$2] = v }; next }
    {
        name = $1; sub(/^Package: /, "", name)
        if (!(name in version)) next
        for (i = 2; i <= NF; i++) if ($i ~ /^Version: /) v = substr($i, 10)
        if (v != version[name]) next
        printf "%s\nStatus: install ok installed", $1
        for (i = 2; i <= NF; i++) printf "\n%s", $i
        printf "\n\n"
        delete version[name]
    }' "$work/base.plan" RS="" FS="\n" "$work/available" >"$work/status"
release=$(. /etc/os-release && echo "$NAME $VERSION_ID")
echo "fresh $release (minimal base): $(grep -c '^Package:' "$work/status") packages"

# plan PURPOSE...: the packages, download and disk apt-get plans for the purposes together.
plan() {
    mapfile -t wanted < <(bash scripts/setup.sh --list "$@")
    apt-get "${apt_fresh[@]}" --print-uris -y --no-install-recommends install "${wanted[@]}" |
        awk -v what="$*" '
            / newly installed/ { n = $3 }
            /^Need to get/ { get = $4 " " $5 }
            /^After this operation/ { disk = $4 " " $5 }
            END { printf "%-20s %4d packages, %9s to download, %9s on disk\n", what, n, get, disk }'
}

plan run
plan run test
plan run test bench
plan run test clang
plan fuzz
plan run test bench fuzz
