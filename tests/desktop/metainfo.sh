#!/usr/bin/env bash
# metainfo.sh FILE: the metainfo passes AppStream's strict validation. It names its developer in
# the <developer> block that AppStream 1.0 asks for; AppStream before 1.0 (Debian 12 has 0.16)
# knows no such tag and notes it as unknown, which its readers skip. That one note is allowed
# there, and nothing else.
set -euo pipefail
file=$1
version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
[[ -n $version ]] || { echo "FAIL: appstreamcli did not say its version" >&2; exit 1; }
code=0
report=$(appstreamcli validate --no-net --strict "$file" 2>&1) || code=$?
echo "$report"
((code == 0)) && exit 0
if [[ ${version%%.*} -lt 1 ]]; then
    findings=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v '^P: ' || true)
    if [[ $findings =~ ^I:\ [^:]+:[0-9]+:\ unknown-tag\ developer$ ]]; then
        echo "ok: AppStream $version predates the <developer> block and only notes it"
        exit 0
    fi
fi
echo "FAIL: AppStream $version rejects $file" >&2
exit 1
