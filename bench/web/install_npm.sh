#!/usr/bin/env bash
# install_npm.sh FOLDER DEST: installs the packages FOLDER's package.json and package-lock.json pin
# (exact versions) into DEST/node_modules with `npm ci`, once for each lock: a second run with the
# same lock does nothing. Needs npm and the registry: Debian's npm is installed where the machine
# has none of its own (Debian's conflicts with a Node.js that is not Debian's).
set -euo pipefail
folder=$(cd "$1" && pwd)
dest=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v npm >/dev/null; then
    source "$root/scripts/debian-packages.sh"
    install_missing install_npm npm
fi
mkdir -p "$dest"
stamp=$dest/.installed
lock=$(sha256sum < "$folder/package-lock.json")
[[ -f $stamp && $(cat "$stamp") == "$lock" ]] && exit 0
rm -f "$stamp"
cp "$folder/package.json" "$folder/package-lock.json" "$dest/"
(cd "$dest" && npm ci --no-audit --no-fund --loglevel=error)
echo "$lock" > "$stamp"
