#!/usr/bin/env bash
# screenshot.sh [--overwrite] [--colors N] OUT [KEY...]
# Writes a picture of the real program's window to OUT (PNG), with no display needed: it sets up
# what building and running needs (scripts/setup.sh run), builds the program as scripts/run.sh
# does, opens it on a private virtual X server, presses the keys given (xdotool's names: Right,
# Home, Prior ...), waits until the window has painted and shows the same picture twice in a row,
# takes the window's client area and ends the program.
#   bash scripts/screenshot.sh build/window.png                  the window as it opens
#   bash scripts/screenshot.sh --overwrite --colors 256 docs/screenshot.png Right Right Right
#                                                                 the README's picture, remade
# A file that git tracks is overwritten only with --overwrite. --colors N keeps N colours (a
# palette: the README's picture is half the size so, and shows the scan well).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh

overwrite=false colors=""
while (($#)); do
    case $1 in
    --overwrite) overwrite=true; shift ;;
    --colors) colors=${2:-}; shift 2 || true ;;
    -*) set -- ;;
    *) break ;;
    esac
done
if (($# == 0)) || [[ -n $colors && ! $colors =~ ^[0-9]+$ ]]; then
    echo "usage: screenshot.sh [--overwrite] [--colors N] OUT [KEY...]" >&2
    exit 2
fi
out=$1
shift
if ! $overwrite && command -v git >/dev/null &&
    git ls-files --error-unmatch -- "$out" >/dev/null 2>&1; then
    echo "screenshot: $out is a file of the project; --overwrite writes over it" >&2
    exit 1
fi
mkdir -p "$(dirname "$out")"

bash scripts/setup.sh run
configure screenshot "$(stage_log default-configure)" --preset default
stage screenshot "building the program" "$(stage_log default-build)" progress_build \
    cmake --build --preset default --target cipherdisk -j"$(nproc)"

work=$(mktemp -d)
x_server="" program=""
# The program and the server end by the signal, which is no failure of this script's.
finish() {
    local pid
    for pid in $program $x_server; do
        kill "$pid" 2>/dev/null || continue
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap finish EXIT

# A server of its own, on a display it chooses free; no window manager, so that the client area
# is all there is of the window.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
x_server=$!
read -r -t 30 number <"$work/display" ||
    { echo "screenshot: the virtual X server did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number
unset WAYLAND_DISPLAY

build/cipherdisk >"$work/program.log" 2>&1 &
program=$!
window=""
for _ in $(seq 300); do
    kill -0 "$program" 2>/dev/null || break
    window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -n 1) || true
    [[ -n $window ]] && break
    sleep 0.1
done
if [[ -z $window ]]; then
    echo "screenshot: the program showed no window; what it said:" >&2
    cat "$work/program.log" >&2
    exit 1
fi
if (($#)); then
    xdotool windowfocus --sync "$window"
    xdotool key --window "$window" --delay 100 "$@"
fi

# The window as painted: two captures in a row alike, and more than one colour in them (a window
# just mapped is a plain rectangle until its first paint).
capture() { xwd -id "$window" -silent | xwdtopnm 2>/dev/null; }
capture >"$work/last.ppm"
settled=false
for _ in $(seq 100); do
    sleep 0.2
    capture >"$work/now.ppm"
    if cmp -s "$work/now.ppm" "$work/last.ppm" &&
        (($(ppmhist -noheader "$work/now.ppm" | head -n 2 | wc -l) > 1)); then
        settled=true
        break
    fi
    mv "$work/now.ppm" "$work/last.ppm"
done
$settled || { echo "screenshot: the window did not settle on one picture in 20 s" >&2; exit 1; }
if [[ -n $colors ]]; then
    pnmcolormap "$colors" "$work/now.ppm" >"$work/map.ppm" 2>/dev/null
    pnmremap -mapfile="$work/map.ppm" "$work/now.ppm" 2>/dev/null >"$work/shown.ppm"
else
    cp "$work/now.ppm" "$work/shown.ppm"
fi
pnmtopng -compression 9 "$work/shown.ppm" >"$work/shot.png" 2>/dev/null
mv "$work/shot.png" "$out"
size=$(pnmfile "$work/shown.ppm" | sed -n 's/.* \([0-9]*\) by \([0-9]*\) .*/\1 × \2/p')
echo "screenshot: the window, $size, is in $out ($(stat -c %s "$out") bytes)"
