#!/usr/bin/env python3
"""make_site.py MODULE_DIR LAYOUT PICTURES SOURCE_DIR FONT SITE

Lays out the page's site folder SITE from the linked module (MODULE_DIR/cipherdisk.js and .wasm),
the stored layout LAYOUT, the committed pictures PICTURES, the page's own files (SOURCE_DIR:
index.html, start.js, cipherdisk.css) and the window font's stand-in FONT.

The module travels gzip-compressed, as the stored layout does, beside it, in two files:
  - layout: the stored bytes less the rows of every bitmap after the first in stored order,
    which is all the first paint needs (the structure, the scan, the first inner disk);
  - rows: the rows left out, one gzip member a picture, which the page fetches once the window
    shows and decompresses into place as they come. It is named .bin, not
    .gz: a host that sends a .gz file with "Content-Encoding: gzip" has the browser unpack it,
    and a browser unpacks only the first member of such a body.
Where each piece belongs is written into the page (script#site), so that the module is handed the
exact stored bytes. Every file but index.html is named after a hash of its content, so that a
host may keep each for good; index.html names them.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import sys


def pack(data):
    # No time stamp or name in the header: the same bytes give the same file.
    return gzip.compress(data, compresslevel=9, mtime=0)


def rows_of_bitmaps(layout, pictures):
    """The (offset, length) of each bitmap's rows inside the layout, in stored order."""
    found = []
    for name in sorted(os.listdir(pictures)):
        if not name.endswith(".bmp"):
            continue
        data = open(os.path.join(pictures, name), "rb").read()
        at = layout.find(data)
        if at < 0 or layout.find(data, at + 1) >= 0:
            sys.exit("make_site: %s is not stored exactly once in the layout" % name)
        rows = struct.unpack_from("<I", data, 10)[0]
        if not 0 < rows < len(data):
            sys.exit("make_site: %s has no rows where its header says" % name)
        found.append((at + rows, len(data) - rows))
    return sorted(found)


def hashed(name, data):
    stem, dot, extensions = name.partition(".")
    return "%s.%s.%s" % (stem, hashlib.sha256(data).hexdigest()[:10], extensions)


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    module_dir, layout_file, pictures, source, font, site = sys.argv[1:]
    layout = open(layout_file, "rb").read()
    holes = rows_of_bitmaps(layout, pictures)[1:]

    pieces, head, at = [], bytearray(), 0
    for start, length in holes + [(len(layout), 0)]:
        if start > at:
            pieces.append([at, start - at])
            head += layout[at:start]
        at = start + length
    rows, members = bytearray(), []
    for start, length in holes:
        member = pack(layout[start:start + length])
        members.append([start, length, len(rows), len(rows) + len(member)])
        rows += member

    files = {}

    def add(name, data):
        files[name] = (hashed(name, data), data)
        return files[name][0]

    font_data = open(font, "rb").read()
    font_name = add(os.path.basename(font), font_data)
    sheet = open(os.path.join(source, "cipherdisk.css")).read()
    reference = "url(%s)" % os.path.basename(font)
    if reference not in sheet:
        sys.exit("make_site: the style sheet does not name %s" % os.path.basename(font))
    sheet_name = add("cipherdisk.css", sheet.replace(reference, "url(%s)" % font_name).encode())
    start_name = add("start.js", open(os.path.join(source, "start.js"), "rb").read())
    icon_name = add("cipherdisk.png", open(os.path.join(pictures, "icon-32.png"), "rb").read())
    wasm = open(os.path.join(module_dir, "cipherdisk.wasm"), "rb").read()
    runtime = open(os.path.join(module_dir, "cipherdisk.js"), "rb").read()
    packed_head, packed_rows, packed_wasm = pack(bytes(head)), bytes(rows), pack(wasm)
    described = {
        "module": {"file": add("cipherdisk.wasm.gz", packed_wasm), "bytes": len(packed_wasm),
                   "size": len(wasm)},
        "runtime": {"file": add("cipherdisk.js", runtime)},
        "layout": {"file": add("layout.gz", packed_head), "bytes": len(packed_head),
                   "size": len(layout), "pieces": pieces},
        "rows": {"file": add("rows.bin", packed_rows), "bytes": len(packed_rows),
                 "holes": members},
    }

    page = open(os.path.join(source, "index.html")).read()
    for plain, name in (("cipherdisk.css", sheet_name), ("start.js", start_name),
                        ("cipherdisk.png", icon_name), (os.path.basename(font), font_name)):
        quoted = '"%s"' % plain
        if quoted not in page:
            sys.exit("make_site: index.html does not name %s" % plain)
        page = page.replace(quoted, '"%s"' % name)
    data_block = '<script type="application/json" id="site">{}</script>'
    if data_block not in page:
        sys.exit("make_site: index.html has no place for the site's description")
    page = page.replace(data_block, data_block.replace(
        "{}", json.dumps(described, separators=(",", ":"))))

    # A fresh folder: files of an earlier build have other names.
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    for name, data in files.values():
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write(page)


main()
