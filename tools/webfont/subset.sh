#!/usr/bin/env bash
# tools/webfont/subset.sh: makes the page's font, platform/web/site/DejaVuSans.woff2, from Debian's
# DejaVu Sans: only the Latin characters (Basic Latin, Latin-1, the common punctuation and signs;
# every text the window and its box show is among them) and compressed as WOFF2, hinting and
# metrics kept, so that the height of its "0", which scales the window's layout, stays the font's
# own. Like pictures/, the result is committed and the build only copies it; run this again after
# a change of the character list. Needs python3-fonttools and python3-brotli (Debian packages).
set -euo pipefail
cd "$(dirname "$0")/../.."
source=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
out=platform/web/site/DejaVuSans.woff2
for module in fontTools brotli; do
    /usr/bin/python3 -c "import $module" 2>/dev/null || {
        echo "subset.sh: needs the Python module $module (sudo apt-get install python3-fonttools python3-brotli)" >&2
        exit 1
    }
done
latin=U+0000-00FF,U+0131,U+0152-0153,U+02BB-02BC,U+02C6,U+02DA,U+02DC,U+2000-206F,U+2074,U+20AC,U+2122,U+2191,U+2193,U+2212,U+2215,U+FEFF,U+FFFD
/usr/bin/python3 -m fontTools.subset "$source" --unicodes="$latin" --flavor=woff2 \
    --layout-features='*' --name-IDs='*' --name-languages='*' --output-file="$out"
echo "$out: $(stat -c %s "$out") bytes from $(stat -c %s "$source")"
