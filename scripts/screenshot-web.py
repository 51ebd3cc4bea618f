#!/usr/bin/env python3
"""screenshot-web.py [SITE] [OUT]

Makes docs/screenshot-web.png, the picture of the page in docs/building.md, from the built site
(build-web/site by default, built with `cmake --build --preset web`): the page in headless
Chromium at the window's client size, the inner disk turned three steps with the Right arrow key.
"""
import os
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "web"))
import browser  # noqa: E402


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-web", "site")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "docs", "screenshot-web.png")
    server = browser.Server(site)
    chromium = browser.Browser()
    try:
        page = chromium.page()
        page.viewport(528, 582)
        page.open(server.url())
        page.wait_idle()
        for _ in range(3):
            page.key("Right")
        page.wait_idle()
        width, height, rgb = page.screenshot()
    finally:
        chromium.close()
        server.close()
    # A palette of 256 colours keeps the file at half the size and still shows the scan well;
    # without its metadata the file stays the same from one run to the next.
    subprocess.run(["convert", "ppm:-", "-strip", "-colors", "256",
                    "-define", "png:compression-level=9", "png8:" + out],
                   input=b"P6 %d %d 255\n" % (width, height) + rgb, check=True)
    print(out)


main()
