#!/usr/bin/env bash
# compare_shot.sh SHOT STEP [X Y]
# Compares a screenshot of the program's client area, in any format ImageMagick reads, with the
# composite of rotation step STEP that composite.py makes from the committed pictures, over the
# picture region above the slider. Prints the number of differing pixels; exits 0 only when there
# are none. X Y give where the client area's corner lies inside SHOT (0 0 by default). It links no
# toolkit: any back end's end-to-end tests can use it, as the Qt build's compare_shot program does
# the same for its tests, faster.
set -euo pipefail
if (($# != 2 && $# != 4)); then
    echo "usage: compare_shot.sh SHOT STEP [X Y]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
view=$(mktemp --suffix=.ppm)
trap 'rm -f "$view"' EXIT
if ! convert "$1" -crop "528x480+${3:-0}+${4:-0}" +repage ppm:"$view" 2>/dev/null; then
    echo "compare_shot.sh: cannot read the screenshot $1" >&2
    exit 2
fi
"$here/composite.py" "$view" "$2" "$here/../../pictures"
