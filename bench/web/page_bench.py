#!/usr/bin/env python3
"""page_bench.py SITE BARE RUNS

The page's figures, each beside its reference measured side by side in this run, in one headless
Chromium with the cache off, both pages served from 127.0.0.1 the same way:
  navigation to the first complete paint (the program painted and waiting for input, and a frame
  shown since) against a bare page with a range input, a text box and a filled canvas, median of
  RUNS alternated runs;
  the renderer's resident memory after opening and after all 24 steps, against the bare page;
  bytes transferred, as served and compressed with gzip -9;
  a step change (a key on the slider, the handler, the paint of the disk's rectangle; the mean of
  480, every step of both turns ten times) against a putImageData of the same rectangle, each
  awaited the same way.
"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "web"))
import browser  # noqa: E402

READY = ("document.documentElement.dataset.ready === '1' && "
         "document.documentElement.dataset.busy === '0'")
FIRST_PAINT = """new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() =>
    done(performance.now()))))"""


def first_paint(page, url):
    page.open(url)
    page.wait_for(READY, timeout=60)
    # From the navigation's start, in the page's own clock.
    return page.evaluate(FIRST_PAINT, await_promise=True)


def renderer_rss(browser_pid):
    """The largest resident set among the browser's renderer processes, in MB: the page's."""
    children = {}
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                parent = int(open("/proc/%s/stat" % pid).read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(pid))
            except (OSError, IndexError, ValueError):
                pass
    largest, todo = 0, [browser_pid]
    while todo:
        pid = todo.pop()
        todo += children.get(pid, [])
        try:
            command = open("/proc/%d/cmdline" % pid, "rb").read()
            if b"--type=renderer" not in command:
                continue
            for line in open("/proc/%d/status" % pid):
                if line.startswith("VmRSS:"):
                    largest = max(largest, int(line.split()[1]) / 1024)
        except OSError:
            continue
    return largest


STEPS = """(async () => {
    const slider = document.querySelector('.trackbar');
    const root = document.documentElement;
    const idle = () => new Promise(done => {
        if (root.dataset.busy === '0') return done();
        const watch = new MutationObserver(() => {
            if (root.dataset.busy === '0') { watch.disconnect(); done(); }
        });
        watch.observe(root, {attributes: true});
    });
    const start = performance.now();
    for (let i = 0; i < 480; ++i) {
        slider.dispatchEvent(new KeyboardEvent('keydown', {key: i % 48 < 24 ? 'ArrowRight' :
                                                           'ArrowLeft', bubbles: true}));
        await idle();
    }
    return (performance.now() - start) / 480;
})()"""

PUT = """(async () => {
    const canvas = document.getElementById('client');
    const context = canvas.getContext('2d', {alpha: false});
    const images = [];
    for (let k = 0; k < 2; ++k) {
        const image = context.createImageData(327, 327);
        for (let i = 0; i < image.data.length; ++i) image.data[i] = (i * 7 + k * 91) & 255;
        images.push(image);
    }
    const start = performance.now();
    for (let i = 0; i < 480; ++i) {
        await Promise.resolve();
        context.putImageData(images[i % 2], 97, 76);
        await Promise.resolve();
    }
    return (performance.now() - start) / 480;
})()"""


def resident(url, steps):
    """The renderer's resident memory after opening `url`, and after running `steps` on it."""
    chromium = browser.Browser()
    try:
        page = chromium.page()
        page.viewport(528, 582)
        first_paint(page, url)
        time.sleep(1)
        opened = renderer_rss(chromium.pid())
        if steps:
            page.evaluate(steps, await_promise=True)
            time.sleep(1)
        return opened, renderer_rss(chromium.pid())
    finally:
        chromium.close()


def served_bytes(folder, paths):
    raw = packed = 0
    for path in paths:
        name = os.path.join(folder, path.lstrip("/").split("?")[0])
        if os.path.isfile(name):
            data = open(name, "rb").read()
            raw += len(data)
            packed += len(gzip.compress(data, 9))
    return raw, packed


def main():
    site, bare, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    program_server, bare_server = browser.Server(site), browser.Server(bare)
    chromium = browser.Browser()
    try:
        page = chromium.page()
        page.viewport(528, 582)
        page.send("Network.setCacheDisabled", cacheDisabled=True)
        program, reference = [], []
        for _ in range(runs):
            program.append(first_paint(page, program_server.url()))
            reference.append(first_paint(page, bare_server.url()))
        p, r = statistics.median(program), statistics.median(reference)
        print("navigation to first complete paint: %.1f ms against %.1f ms (median of %d "
              "alternated runs): %.2fx" % (p, r, runs, p / r))

        del program_server.requests[:]
        first_paint(page, program_server.url())
        program_paths = list(program_server.requests)
        steps = page.evaluate(STEPS, await_promise=True)
        del bare_server.requests[:]
        first_paint(page, bare_server.url())
        bare_paths = list(bare_server.requests)
        puts = page.evaluate(PUT, await_promise=True)
    finally:
        chromium.close()
    try:
        # Each page in a browser of its own, so that no renderer holds what another page left.
        opened, stepped = resident(program_server.url(), STEPS)
        bare_rss, _ = resident(bare_server.url(), None)
        print("renderer resident memory: %.1f MB after opening, %.1f MB after 480 steps, "
              "against %.1f MB for the bare page: +%.1f MB, +%.1f MB"
              % (opened, stepped, bare_rss, opened - bare_rss, stepped - bare_rss))
        raw, packed = served_bytes(site, program_paths)
        bare_raw, bare_packed = served_bytes(bare, bare_paths)
        print("bytes transferred: %d as served, %d with gzip -9, against %d and %d for the bare "
              "page" % (raw, packed, bare_raw, bare_packed))
        print("step change: %.3f ms against %.3f ms for a putImageData of 327 x 327 (mean of "
              "480): %.1fx" % (steps, puts, steps / puts))
    finally:
        program_server.close()
        bare_server.close()


main()
