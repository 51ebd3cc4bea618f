#!/usr/bin/env bash
# lintian.sh PACKAGE_DIR HARDENED
# lintian, Debian's package checker, finds no error and no warning in the package that
# desktop_package built. When the build took Debian's hardening flags (HARDENED is ON), its
# hardening checks, which lintian reports only as information, must find nothing either.
set -euo pipefail
dir=$1 hardened=$2
source "$(dirname "$0")/../e2e/lib.sh"
command -v lintian >/dev/null || fail "lintian is not installed (bash scripts/setup.sh test)"
debs=("$dir"/*.deb)
[[ -f ${debs[0]} ]] || fail "desktop_package left no package in $dir"

# Information tags are listed too, so that the log shows everything lintian saw.
status=0
lintian --display-info --fail-on error,warning "${debs[0]}" >"$dir/lintian.log" 2>&1 || status=$?
echo "== lintian --display-info $(basename "${debs[0]}")"
cat "$dir/lintian.log"
if grep -qE '^[EW]: ' "$dir/lintian.log"; then fail "lintian reports errors or warnings"; fi
((status == 0)) || fail "lintian ended with status $status"
if [[ $hardened == ON ]] && grep -E '^[A-Z]: .* hardening-' "$dir/lintian.log"; then
    fail "the program lacks some of Debian's hardening"
fi
echo "ok: lintian finds no error and no warning (hardening checked: $hardened)"
