#!/usr/bin/env python3
"""page_bench.py SITE BARE RUNS [LIGHTHOUSE_RUNS]

The page's figures, each beside its reference measured side by side in this run, in one headless
Chromium with the cache off, both pages served from 127.0.0.1 the same way:
  navigation to the first complete paint (the program painted and waiting for input, and a frame
  shown since) against a bare page with a range input, a text box and a filled canvas, median of
  RUNS alternated runs;
  the renderer's resident memory after opening, after ten turns of the slider (Right pressed ten
  times) and after 480 steps more (every picture shown), against the bare page,
  each page in a fresh browser and read after a forced garbage collection (what the system holds
  for the page, without garbage that would go at the next collection), and the part of it that
  was written (the rest is clean pages of files, mostly Chromium's own program);
  bytes transferred before the first paint and in all (the rows that come after it), as served
  and compressed with gzip -9;
  a step change (a key on the slider, the handler, the paint of the disk's rectangle; the mean of
  480, every step of both turns ten times) against a putImageData of the same rectangle, each
  awaited the same way;
  Lighthouse 12.2.3 (CIPHERDISK_LIGHTHOUSE, lighthouse.mjs), desktop and mobile presets, the
  medians of LIGHTHOUSE_RUNS alternated runs of both pages: First Contentful Paint, Largest
  Contentful Paint, Total Blocking Time, Speed Index, bytes and the four scores.
"""
import gzip
import json
import os
import re
import statistics
import subprocess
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


def renderer_memory(browser_pid):
    """The page's renderer, the largest by resident set among the browser's renderer processes
    (the renderers of the browser's own interface, which newer headless Chromium starts too, are
    not the page's): its resident set and the part of it that was written (dirty pages), in MB.
    The rest is clean pages of files, mostly Chromium's own program file, whose code the page ran
    (the WebAssembly compiler, the decompressor): shared with every other process that ran the
    same code, and dropped under pressure without a write."""
    children = {}
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                parent = int(open("/proc/%s/stat" % pid).read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(pid))
            except (OSError, IndexError, ValueError):
                pass
    largest, written, todo = 0, 0, [browser_pid]
    while todo:
        pid = todo.pop()
        todo += children.get(pid, [])
        try:
            command = open("/proc/%d/cmdline" % pid, "rb").read()
            if b"--type=renderer" not in command or b"--top-chrome-webui" in command:
                continue
            kinds = {}
            for line in open("/proc/%d/smaps_rollup" % pid):
                parts = line.split()
                if len(parts) == 3 and parts[2] == "kB":
                    kinds[parts[0].rstrip(":")] = int(parts[1]) / 1024
            if kinds.get("Rss", 0) > largest:
                largest = kinds["Rss"]
                written = kinds.get("Private_Dirty", 0) + kinds.get("Shared_Dirty", 0)
        except OSError:
            continue
    return largest, written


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


def settled_rss(page, chromium):
    time.sleep(1)
    page.send("HeapProfiler.collectGarbage")
    time.sleep(0.5)
    return renderer_memory(chromium.pid())


def ten_turns(page):
    """Ten steps as a user moves the slider: ten presses of Right, each shown before the next."""
    page.wait_idle()
    for _ in range(10):
        page.key("Right")
        page.wait_idle()


def all_steps(page):
    page.evaluate(STEPS, await_promise=True)


def resident(url, uses):
    """The renderer's resident memory after opening `url`, then after each of `uses` in turn."""
    chromium = browser.Browser()
    try:
        page = chromium.page()
        page.viewport(528, 582)
        first_paint(page, url)
        figures = [settled_rss(page, chromium)]
        for use in uses:
            use(page)
            figures.append(settled_rss(page, chromium))
        return figures
    finally:
        chromium.close()


def site_description(site):
    page = open(os.path.join(site, "index.html")).read()
    found = re.search(r'<script type="application/json" id="site">(.*?)</script>', page)
    return json.loads(found.group(1)) if found else {"rows": {"file": ""}}


def served_bytes(folder, paths):
    raw = packed = 0
    for path in paths:
        name = os.path.join(folder, path.lstrip("/").split("?")[0])
        if os.path.isfile(name):
            data = open(name, "rb").read()
            raw += len(data)
            packed += len(gzip.compress(data, 9))
    return raw, packed


def lighthouse(runs, urls):
    script = os.environ.get("CIPHERDISK_LIGHTHOUSE")
    if not script or runs <= 0:
        return None
    out = subprocess.run(["node", os.path.basename(script), str(runs)] + urls, check=True,
                         cwd=os.path.dirname(os.path.abspath(script)), capture_output=True,
                         text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main():
    site, bare, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    lighthouse_runs = int(sys.argv[4]) if len(sys.argv) > 4 else 0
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
        # The rows of the later pictures are asked for once the window shows (the browser suite's
        # late_rows case holds the page to that).
        rows = "/" + site_description(site)["rows"]["file"]
        program_paths = [path for path in program_server.requests if path != rows]
        steps = page.evaluate(STEPS, await_promise=True)
        all_paths = list(program_server.requests)
        del bare_server.requests[:]
        first_paint(page, bare_server.url())
        bare_paths = list(bare_server.requests)
        puts = page.evaluate(PUT, await_promise=True)
    finally:
        chromium.close()
    try:
        # Each page in a browser of its own, so that no renderer holds what another page left.
        figures = resident(program_server.url(), [ten_turns, all_steps])
        bare_figures = resident(bare_server.url(), [])
        for kind, which in [("resident memory", 0),
                            ("written memory (its dirty pages, of the resident)", 1)]:
            opened, turned, stepped = [f[which] for f in figures]
            base = bare_figures[0][which]
            print("renderer %s: %.1f MB after opening, %.1f MB after ten turns (Right pressed "
                  "ten times), %.1f MB after 480 steps more (every picture shown), against %.1f MB "
                  "for the bare page: +%.1f MB, +%.1f MB, +%.1f MB"
                  % (kind, opened, turned, stepped, base, opened - base, turned - base,
                     stepped - base))
        raw, packed = served_bytes(site, program_paths)
        all_raw, all_packed = served_bytes(site, sorted(set(all_paths)))
        bare_raw, bare_packed = served_bytes(bare, bare_paths)
        print("bytes transferred: %d before the first paint and %d in all as served, %d and %d "
              "with gzip -9, against %d and %d for the bare page"
              % (raw, all_raw, packed, all_packed, bare_raw, bare_packed))
        print("step change: %.3f ms against %.3f ms for a putImageData of 327 x 327 (mean of "
              "480): %.1fx" % (steps, puts, steps / puts))
        figures = lighthouse(lighthouse_runs, [program_server.url(), bare_server.url()])
        if figures:
            for preset, pages in figures.items():
                mine, theirs = pages[program_server.url()], pages[bare_server.url()]
                print("Lighthouse %s (median of %d): " % (preset, lighthouse_runs) + ", ".join(
                    "%s %s against %s" % (name, round(mine[name], 1), round(theirs[name], 1))
                    for name in mine))
    finally:
        program_server.close()
        bare_server.close()


main()
