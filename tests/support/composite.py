#!/usr/bin/env python3
"""composite.py SHOT.ppm STEP PICTURES [SCAN_X SCAN_Y DISK_X DISK_Y]

Prints how many pixels of the picture region (528 x 480 from the client area's corner) of a
screenshot differ from rotation step STEP as it must look, composed here from the committed
pictures without the program's own readers: the window colour, the scan as libjpeg's command-line
decoder gives it with the program's settings at (SCAN_X, SCAN_Y), by default (23, 23), and inner
disk STEP, read from its BMP file here, at (DISK_X, DISK_Y), by default (97, 76), with exactly its
pure-red pixels left out. Exits 0 only when none differ. CIPHERDISK_DJPEG names another decoder
than the djpeg on the PATH. The browser tests import it for its composite.
"""
import os
import struct
import subprocess
import sys

WIDTH, HEIGHT = 528, 480
WINDOW = bytes((222, 198, 141))
# The decoder: libjpeg's own, or the one that CIPHERDISK_DJPEG names.
DJPEG = os.environ.get("CIPHERDISK_DJPEG", "djpeg")


def read_pnm(data):
    """The width, height and RGB bytes of a binary PPM."""
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("composite.py: not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height * 3]


def read_bmp(path):
    """The width, height and top-down RGB bytes of a 24-bit bottom-up BMP."""
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit("composite.py: %s is not a BMP" % path)
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24 or height <= 0:
        sys.exit("composite.py: %s is not a bottom-up 24-bit BMP" % path)
    row_bytes = (width * 3 + 3) // 4 * 4
    out = bytearray()
    for y in range(height - 1, -1, -1):
        row = data[offset + y * row_bytes:offset + y * row_bytes + width * 3]
        for x in range(width):
            b, g, r = row[3 * x:3 * x + 3]
            out += bytes((r, g, b))
    return width, height, out


def expected_view(step, pictures, places=(23, 23, 97, 76)):
    """The picture region at rotation STEP as RGB bytes, WIDTH x HEIGHT."""
    scan_x, scan_y, disk_x, disk_y = places
    expected = bytearray(WINDOW * (WIDTH * HEIGHT))
    decoded = subprocess.run([DJPEG, "-dct", "float", "-pnm", pictures + "/scan.jpg"],
                             check=True, capture_output=True).stdout
    scan_w, scan_h, scan = read_pnm(decoded)
    for y in range(scan_h):
        if scan_y + y >= HEIGHT:
            break
        width = min(scan_w, WIDTH - scan_x)
        at = ((scan_y + y) * WIDTH + scan_x) * 3
        expected[at:at + width * 3] = scan[y * scan_w * 3:(y * scan_w + width) * 3]
    disk_w, disk_h, disk = read_bmp("%s/disk%02d.bmp" % (pictures, step))
    for y in range(disk_h):
        for x in range(disk_w):
            pixel = disk[(y * disk_w + x) * 3:(y * disk_w + x) * 3 + 3]
            if pixel != b"\xff\x00\x00" and disk_x + x < WIDTH and disk_y + y < HEIGHT:
                at = ((disk_y + y) * WIDTH + disk_x + x) * 3
                expected[at:at + 3] = pixel
    return bytes(expected)


def count_differing(shot_w, shot, expected):
    """How many pixels of the picture region of a screenshot differ from `expected`."""
    differing = 0
    for y in range(HEIGHT):
        got = shot[y * shot_w * 3:(y * shot_w + WIDTH) * 3]
        want = expected[y * WIDTH * 3:(y + 1) * WIDTH * 3]
        if got != want:
            differing += sum(got[i:i + 3] != want[i:i + 3] for i in range(0, WIDTH * 3, 3))
    return differing


def main():
    if len(sys.argv) not in (4, 8):
        sys.exit(__doc__)
    shot_path, step, pictures = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    places = sys.argv[4:8] if len(sys.argv) == 8 else (23, 23, 97, 76)
    shot_w, shot_h, shot = read_pnm(open(shot_path, "rb").read())
    if shot_w < WIDTH or shot_h < HEIGHT or not 1 <= step <= 24:
        sys.exit("composite.py: the screenshot is too small or the step is not 1 to 24")
    differing = count_differing(shot_w, shot, expected_view(step, pictures,
                                                            tuple(map(int, places))))
    print(differing)
    sys.exit(0 if differing == 0 else 1)


if __name__ == "__main__":
    main()
