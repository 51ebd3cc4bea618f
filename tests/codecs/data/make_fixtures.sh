#!/usr/bin/env bash
# Remakes the small JPEG fixtures of the reader tests. Needs python3 and cjpeg
# (libjpeg-turbo-progs). The output is deterministic; the committed files are what it makes.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 - "$tmp" <<'PY'
import math, sys
out = sys.argv[1]

def write_ppm(path, width, height, pixel):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        for y in range(height):
            for x in range(width):
                f.write(bytes(pixel(x, y)))

seed = 12345
def noise():
    global seed
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    return (seed >> 16) % 41 - 20

# Gradients, hard edges and noise at a size that is no multiple of the 16-pixel MCU: the integer
# and floating-point inverse DCTs, and smooth and plain upsampling, give different pixels here.
def mixed(x, y):
    base = (int(255 * x / 44), int(255 * y / 36), 128 + int(100 * math.sin(x * 0.7 + y * 0.3)))
    if (x // 9 + y // 7) % 2:
        base = (255 - base[0], base[2], base[1])
    return [max(0, min(255, c + noise())) for c in base]

# A flat page with a dark ring: the flat blocks decode to one colour, the bottom-left pixel's.
def flat(x, y):
    r = math.hypot(x - 24, y - 20)
    return (30, 30, 30) if 11 <= r <= 14 else (236, 228, 210)

write_ppm(out + "/mixed.ppm", 45, 37, mixed)
write_ppm(out + "/flat.ppm", 48, 40, flat)
PY

cjpeg -quality 90 -sample 2x2,1x1,1x1 -restart 1 -outfile mixed.jpg "$tmp/mixed.ppm"
cjpeg -quality 95 -sample 2x2,1x1,1x1 -outfile flat.jpg "$tmp/flat.ppm"
# A progressive file, and the same cut short after its first scans: libjpeg fills in the missing
# coefficients, and block smoothing acts on the blocks that lack them.
cjpeg -quality 90 -progressive -outfile progressive.jpg "$tmp/mixed.ppm"
head -c 700 progressive.jpg >progressive_cut.jpg
