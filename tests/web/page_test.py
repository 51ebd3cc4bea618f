#!/usr/bin/env python3
"""page_test.py SITE PICTURES CASE

The program's page end to end: the site as built, served from 127.0.0.1, in headless Chromium,
driven with the keys, the mouse and the wheel through the DevTools protocol. Every view of the
picture region is compared pixel for pixel with the composite that tests/support/composite.py
makes from the committed pictures with an independent decoder (CIPHERDISK_DJPEG: a djpeg built
from the same libjpeg-turbo source without SIMD, the code path the browser's decoder takes).
"""
import gzip
import json
import os
import re
import shutil
import socket
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import composite  # noqa: E402
from colour_contrast import contrast  # noqa: E402

CAPTION = " Halvorn Silver Cipher Disk - Ostravi's \"Rodazirir\" dated 1665"
# The title rule keeps the module file's first character as it is: cipherdisk.wasm gives this.
TITLE = "cipherdisk"
WINDOW = (222, 198, 141)
CLIENT = (528, 582)
# The slider's place in the window, and where its thumb's centre stands at position p.
SLIDER_LEFT, SLIDER_TOP, SLIDER_WIDTH = 23, 480, 475
THUMB_Y = SLIDER_TOP + 14


def thumb_x(position):
    return SLIDER_LEFT + 8 + 5.5 + (position - 1) / 48 * (SLIDER_WIDTH - 16 - 11)


def step_of(position):
    for _ in range(3):
        if position > 24:
            position -= 24
    return position


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


class Program:
    """The page open in a browser, with what a test asks of it."""

    def __init__(self, site, pictures, width=CLIENT[0], height=CLIENT[1], scale=1,
                 places=(23, 23, 97, 76), answer=None, from_disk=False, prepare=None):
        self.pictures = pictures
        self.places = places
        self.site = site
        self.server = browser.Server(site, answer)
        self.browser = browser.Browser(width, height)
        self.page = self.browser.page()
        self.page.viewport(width, height, scale)
        self.scale = scale
        if prepare:
            prepare(self.page)
        self.page.open("file://" + os.path.join(os.path.abspath(site), "index.html")
                       if from_disk else self.server.url())
        self.expected = {}

    def close(self):
        self.page.close()
        self.browser.close()
        self.server.close()

    def ready(self):
        self.page.wait_idle()

    def js(self, expression):
        return self.page.evaluate(expression)

    def position(self):
        return int(self.js("document.querySelector('.trackbar').value"))

    def box(self):
        return self.js("document.querySelector('.edit').value")

    def focused(self):
        return self.js("document.activeElement.className")

    def view(self):
        """The screenshot in page pixels: each page pixel of the picture region must be a uniform
        square of device pixels (the slider and the box may draw finer)."""
        width, height, rgb = self.page.screenshot()
        s = self.scale
        if s == 1:
            return width, height, rgb
        out = bytearray()
        for y in range(0, height, s):
            for x in range(0, width, s):
                pixel = rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]
                for dy in range(s if y < composite.HEIGHT * s else 0):
                    row = ((y + dy) * width + x) * 3
                    check(rgb[row:row + 3 * s] == pixel * s,
                          "page pixel (%d, %d) is not a uniform %d x %d square"
                          % (x // s, y // s, s, s))
                out += pixel
        return width // s, height // s, bytes(out)

    def composite(self, step):
        if step not in self.expected:
            self.expected[step] = composite.expected_view(step, self.pictures, self.places)
        return self.expected[step]

    def shows(self, step, what):
        """The picture region shows `step`, the box reads it, pixel for pixel."""
        self.ready()
        width, height, rgb = self.view()
        differing = composite.count_differing(width, rgb, self.composite(step))
        check(differing == 0, "%s: step %d differs from its composite in %d pixels"
              % (what, step, differing))
        check(self.box() == str(step), "%s: the box reads %r, not %d" % (what, self.box(), step))


def case_opening(program):
    """Caption, client size and colour, step 1 at opening with the slider focused, the accessible
    names, and nothing written or fetched beyond the site's own files."""
    program.ready()
    check(program.js("document.querySelector('title').textContent") == CAPTION,
          "the caption is %r" % program.js("document.querySelector('title').textContent"))
    size = program.js("(r => [r.width, r.height])(document.querySelector('.form')"
                      ".getBoundingClientRect())")
    check(tuple(size) == CLIENT, "the client area is %s" % size)
    program.shows(1, "at opening")
    width, height, rgb = program.view()
    for x, y in ((0, 479), (527, 479), (0, 560), (527, 581), (10, 10)):
        pixel = tuple(rgb[(y * width + x) * 3:(y * width + x) * 3 + 3])
        check(pixel == WINDOW, "the window colour at (%d, %d) is %s" % (x, y, pixel))
    check(program.position() == 25, "the slider opens at %d" % program.position())
    check(program.focused() == "trackbar", "the focus is in %r" % program.focused())
    names = program.js("""[...document.querySelectorAll('[aria-label]')].filter(e => !e.hidden)
        .map(e => e.getAttribute('aria-label') + ': ' + (e.getAttribute('aria-description') || '')
        + (e.getAttribute('aria-valuetext') ? ' = ' + e.getAttribute('aria-valuetext') : ''))""")
    for expected in ("Rotation:  = step 1 of 24, not turned",
                     "Rotation step: ", "Inner disk: inner disk not turned, step 1",
                     "Printed cipher disk: scan of the printed two-ring cipher disk"):
        check(any(n.startswith(expected) for n in names), "no %r among %s" % (expected, names))
    check(program.js("document.cookie") == "", "a cookie was set")
    check(program.js("localStorage.length + sessionStorage.length") == 0, "storage was written")
    workers = program.page.evaluate(
        "navigator.serviceWorker ? navigator.serviceWorker.getRegistrations()"
        ".then(r => r.length) : 0", await_promise=True)
    check(workers == 0, "a service worker was registered")
    own = {"/" + name for name in os.listdir(program.site)} | {"/favicon.ico"}
    check(set(program.server.requests) <= own, "requests beyond the site: %s"
          % program.server.requests)
    sent = [e["params"]["request"]["url"] for e in program.page.events
            if e["method"] == "Network.requestWillBeSent"]
    foreign = [u for u in sent if not u.startswith(program.server.url(""))
               and not u.startswith(("blob:", "data:"))]
    check(not foreign, "the page asked for %s" % foreign)
    policy = program.js("document.querySelector('meta[http-equiv=Content-Security-Policy]')"
                        ".content")
    check("default-src 'none'" in policy and "unsafe-inline" not in policy,
          "the page's policy is %r" % policy)


def case_keys(program):
    """The keys through two full turns and back, every step pixel for pixel; every press
    reported, also one at either end."""
    program.ready()
    program.page.key("Home")
    program.shows(1, "Home")
    check(program.position() == 1, "Home gives %d" % program.position())
    for position in range(2, 50):
        program.page.key("Right" if position % 2 else "Up")
        program.shows(step_of(position), "position %d" % position)
        check(program.position() == position, "the slider stands at %d, not %d"
              % (program.position(), position))
        if position == 26:
            # What a screen reader hears of the move, and of the picture now shown.
            heard = program.js("""[document.querySelector('.trackbar')
                .getAttribute('aria-valuetext'), [...document.querySelectorAll('.graphic')]
                .filter(g => !g.hidden).map(g => g.getAttribute('aria-description'))]""")
            check(heard[0] == "step 2 of 24, turned 15\u00b0 clockwise", "the slider says %r"
                  % heard[0])
            # The scan and the inner disk shown; the disk says which cells line up, one cell
            # turned: the inner Z18 under the outer A1, the inner A1 under the outer B2.
            disk = [d for d in heard[1] if d.startswith("inner disk")]
            check(len(heard[1]) == 2 and len(disk) == 1
                  and disk[0].startswith("inner disk turned 15\u00b0 clockwise, step 2: "
                                         "A1 against Z18, B2 against A1, C3 against B8, ")
                  and disk[0].endswith(", Z24 against Y11"), "the pictures say %s" % heard[1])
    # At the end a further step moves nothing and still brings a run: the typed text goes.
    program.page.key("Tab")
    program.page.type_text("x")
    program.page.key("Tab", shift=True)
    program.page.key("Right")
    program.shows(1, "Right at the end")
    # Page Down, Down and Left go towards the start, as a range input's do.
    for key, position in (("PageDown", 47), ("PageDown", 45), ("PageUp", 47), ("Left", 46),
                          ("Down", 45), ("Up", 46), ("End", 49), ("Home", 1), ("Left", 1)):
        program.page.key(key)
        program.shows(step_of(position), key)
        check(program.position() == position, "%s gives %d, not %d"
              % (key, program.position(), position))


def case_drag(program):
    """A drag of the thumb reports every position it passes, and the view follows."""
    program.ready()
    program.page.mouse("mousePressed", thumb_x(25), THUMB_Y, 1)
    seen = []
    for position in range(26, 50):
        program.page.mouse("mouseMoved", thumb_x(position), THUMB_Y + 3, 1)
        program.ready()
        seen.append(program.position())
        check(program.box() == str(step_of(position)), "dragged to %d, the box reads %r"
              % (position, program.box()))
        if position in (30, 37):
            program.shows(step_of(position), "dragged to %d" % position)
    check(seen == list(range(26, 50)), "the drag reported %s" % seen)
    program.page.mouse("mouseMoved", thumb_x(10), THUMB_Y, 1)
    program.page.mouse("mouseReleased", thumb_x(10), THUMB_Y, 0)
    program.shows(10, "released at 10")
    check(program.position() == 10, "released at %d" % program.position())
    check(program.focused() == "trackbar", "the drag left the focus in %r" % program.focused())


def case_channel(program):
    """A click in the channel moves two positions towards the click."""
    program.ready()
    for x, position in ((thumb_x(40), 27), (thumb_x(40), 29), (thumb_x(2), 27),
                        (SLIDER_LEFT + 3, 25)):
        program.page.click(x, THUMB_Y)
        program.ready()
        check(program.position() == position, "a click at x %d gives %d, not %d"
              % (x, program.position(), position))
        program.shows(step_of(position), "a click at x %d" % x)


def case_wheel(program):
    """The wheel over the window turns the disk, wherever the focus is: a notch away from the
    user raises the position by three, as Page Up does."""
    program.ready()
    program.page.wheel(260, 237, -100)
    program.shows(4, "a notch over the disk")
    program.page.key("Tab")
    check(program.focused() == "edit", "Tab gave the focus to %r" % program.focused())
    program.page.wheel(300, 560, 100)
    program.shows(1, "a notch back over the window, the box focused")
    program.page.wheel(SLIDER_LEFT + 100, THUMB_Y, -100)
    program.shows(4, "a notch over the slider")
    check(program.position() == 28, "the wheel gives %d" % program.position())
    # Part of a notch (a fine-grained wheel, a zoomed page) moves nothing yet; a whole notch the
    # other way then moves back at once, not held up by what was left over.
    program.page.wheel(SLIDER_LEFT + 100, THUMB_Y, -60)
    program.ready()
    check(program.position() == 28, "part of a notch gives %d" % program.position())
    program.page.wheel(SLIDER_LEFT + 100, THUMB_Y, 100)
    program.shows(1, "a reversing notch after part of one")
    check(program.position() == 25, "the reversing notch gives %d" % program.position())


def case_tab(program):
    """Tab goes slider, box, Shift+Tab back (at either end they leave the page:
    keyboard_test.py); tabbing into the box selects its whole text; what is typed changes
    nothing and is replaced at the next move."""
    program.ready()
    program.page.key("Tab")
    check(program.focused() == "edit", "Tab gave the focus to %r" % program.focused())
    selection = program.js("(e => e.value.substring(e.selectionStart, e.selectionEnd))"
                           "(document.activeElement)")
    check(selection == "1", "Tab selected %r" % selection)
    program.page.type_text("hello")
    program.ready()
    check(program.box() == "hello", "typing gave %r" % program.box())
    program.page.key("Tab", shift=True)
    check(program.focused() == "trackbar", "Shift+Tab went to %r" % program.focused())
    program.page.key("Tab")
    check(program.focused() == "edit", "Tab went to %r" % program.focused())
    selection = program.js("(e => e.value.substring(e.selectionStart, e.selectionEnd))"
                           "(document.activeElement)")
    check(selection == "hello", "Tab selected %r of 'hello'" % selection)
    program.page.type_text("typed")
    width, height, rgb = program.view()
    check(composite.count_differing(width, rgb, program.composite(1)) == 0,
          "typing changed the view")
    program.page.key("Tab", shift=True)
    program.page.key("Right")
    program.shows(2, "the next move after typing")
    long = program.js("(e => { e.focus(); e.select(); return e.maxLength; })"
                      "(document.querySelector('.edit'))")
    check(long == 32767, "the box takes %s characters" % long)


def case_viewport(program):
    """A larger page shows the window colour beyond the window; a smaller one shows the window's
    top-left corner as it is, and scrolls to the rest."""
    program.ready()
    program.page.viewport(800, 700)
    program.ready()
    width, height, rgb = program.view()
    check((width, height) == (800, 700), "the page is %d x %d" % (width, height))
    for x, y in ((700, 100), (100, 650), (799, 699), (528, 582)):
        pixel = tuple(rgb[(y * width + x) * 3:(y * width + x) * 3 + 3])
        check(pixel == WINDOW, "beyond the window (%d, %d) is %s" % (x, y, pixel))
    check(composite.count_differing(width, rgb, program.composite(1)) == 0,
          "the larger page changed the window")
    program.page.viewport(400, 300)
    program.ready()
    width, height, rgb = program.view()
    expected = program.composite(1)
    wrong = sum(rgb[(y * width) * 3:(y * width + 400) * 3] !=
                expected[y * composite.WIDTH * 3:(y * composite.WIDTH + 400) * 3]
                for y in range(300))
    check(wrong == 0, "the smaller page shows other pixels in %d rows" % wrong)
    extent = program.js("[document.documentElement.scrollWidth, "
                        "document.documentElement.scrollHeight]")
    check(tuple(extent) == CLIENT, "the page scrolls over %s, not the window" % extent)
    reached(program)


def case_scale2(program):
    """At a device pixel ratio of 2 each picture pixel is an exact 2 x 2 square."""
    program.shows(1, "at ratio 2")
    program.page.key("Right")
    program.shows(2, "at ratio 2 after Right")


def case_scaled(program):
    """Where the window font's "0" is 17 pixels high instead of the stored 13, the layout is
    scaled at load by 17/13, and the inner disk keeps its offset from the scan, (74, 53), so
    that it stays over the printed disk."""
    program.ready()
    size = program.js("(r => [r.width, r.height])(document.querySelector('.form')"
                      ".getBoundingClientRect())")
    check(tuple(size) == (690, 761), "the scaled client area is %s" % size)
    slider = program.js("(r => [r.x, r.y])(document.querySelector('.trackbar').parentNode"
                        ".getBoundingClientRect())")
    check(tuple(slider) == (30, 628), "the scaled slider stands at %s" % slider)
    program.shows(1, "scaled, at opening")
    program.page.key("Right")
    program.shows(2, "scaled, after Right")


def larger_font_site(site, work):
    """A copy of the site whose font stand-in is drawn 1.33 times as large, so that its "0"
    measures 17 pixels at the stored 11."""
    copy = os.path.join(work, "site")
    shutil.copytree(site, copy)
    sheet = os.path.join(copy, re.search(r'href="(cipherdisk\.[0-9a-f]+\.css)"', open(
        os.path.join(copy, "index.html")).read()).group(1))
    text = open(sheet).read()
    check("src: url(DejaVuSans." in text, "the style sheet names no font file")
    open(sheet, "w").write(text.replace("src: url(DejaVuSans.",
                                        "size-adjust: 133%;\n    src: url(DejaVuSans."))
    return copy


def site_files(site):
    """What the page says of its files (script#site)."""
    page = open(os.path.join(site, "index.html")).read()
    return json.loads(re.search(r'<script type="application/json" id="site">(.*?)</script>',
                                page).group(1))


def damaged_site(site, work, picture, offset, replacement):
    """A copy of the site whose stored layout carries the picture with `replacement` at that
    offset (the picture's own bytes: the scan's, or a bitmap's header, which the first part of the
    layout holds for every bitmap)."""
    copy = os.path.join(work, "site")
    shutil.copytree(site, copy)
    described = site_files(copy)
    packed = os.path.join(copy, described["layout"]["file"])
    data = bytearray(gzip.decompress(open(packed, "rb").read()))
    stored = open(os.path.join(PICTURES, picture), "rb").read()
    disk = re.fullmatch(r"disk(\d\d)\.bmp", picture)
    if disk and int(disk.group(1)) > 1:
        # Headers of pictures of one size are alike: this one ends where its rows, left out of
        # this part of the layout, begin.
        rows_at = described["rows"]["holes"][int(disk.group(1)) - 2][0]
        full = rows_at - int.from_bytes(stored[10:14], "little") + offset
        at = 0
        for start, length in described["layout"]["pieces"]:
            if start <= full < start + length:
                at += full - start
                break
            at += length
        check(data[at:at + 32] == stored[offset:offset + 32], "the layout does not carry the "
              "header of %s where its rows say" % picture)
    else:
        at = data.find(stored[offset:offset + 32])
        check(at >= 0, "the layout does not carry the bytes of %s at %d" % (picture, offset))
        check(data.find(stored[offset:offset + 32], at + 1) < 0, "the bytes of %s at %d are "
              "not unique" % (picture, offset))
    data[at:at + len(replacement)] = replacement
    open(packed, "wb").write(gzip.compress(bytes(data)))
    return copy


def reached(program):
    """Every control can be scrolled to: its centre comes into view, and a click there reaches
    it."""
    for selector in (".trackbar", ".edit"):
        hit = program.js("""(e => { e.scrollIntoView({block: 'center', inline: 'center'});
            const r = e.getBoundingClientRect();
            const x = r.left + r.width / 2, y = r.top + r.height / 2;
            const inside = x >= 0 && y >= 0 && x < innerWidth && y < innerHeight;
            const at = document.elementFromPoint(x, y);
            return inside && (at === e || e.parentNode.contains(at));
        })(document.querySelector('%s'))""" % selector)
        check(hit, "%s cannot be reached" % selector)
    program.js("scrollTo(0, 0)")


def sos_data(scan):
    at = scan.index(b"\xff\xda")
    return at + 2 + int.from_bytes(scan[at + 2:at + 4], "big")


def box_shown(program):
    program.page.wait_for("!!document.querySelector('dialog.box[open]')")
    return program.js("""(d => ({caption: d.querySelector('.caption').textContent,
        text: d.querySelector('p').textContent, icon: !!d.querySelector('.error-icon'),
        buttons: [...d.querySelectorAll('button')].map(b => b.textContent),
        boxes: document.querySelectorAll('dialog').length}))(document.querySelector('dialog'))""")


def case_damaged(program):
    """A module whose scan cannot be read shows one box captioned with the title, no window,
    and ends with exit code 1, which the page shows; the box's words are also on the console."""
    box = box_shown(program)
    check(box["caption"] == TITLE, "the box is captioned %r" % box["caption"])
    check(box["text"].startswith("JPEG error #") and box["text"].endswith("."),
          "the box says %r" % box["text"])
    check(box["icon"] and box["buttons"] == ["OK"] and box["boxes"] == 1,
          "the box is %s" % box)
    check(program.js("!document.querySelector('.form') || "
                     "document.querySelector('.form').hidden"), "a window is shown")
    check(program.js("document.documentElement.dataset.exitCode") is None,
          "the program ended before the box was closed")
    program.page.key("Tab")
    program.page.click(*program.js("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                   "(document.querySelector('dialog button')"
                                   ".getBoundingClientRect())"))
    code = program.page.wait_for("document.documentElement.dataset.exitCode")
    check(code == "1", "the exit code is %r" % code)
    said = [line for line in program.page.console() if line.startswith(TITLE + ": ")]
    check(len(said) == 1, "the console has %s" % said)


def case_modal(program):
    """A failure at the first paint shows the box over the window; nothing under it takes input
    while it is up, and the slider has the focus back after."""
    box = box_shown(program)
    check(box["caption"] == TITLE and box["text"].startswith("JPEG error #"),
          "the box is %s" % box)
    check(program.js("!document.querySelector('.form').hidden"), "the window is not shown")
    # Tab and Shift+Tab stay in the box.
    for shift in (False, False, True, True):
        program.page.key("Tab", shift)
        where = program.js("document.activeElement === document.querySelector('dialog button')"
                           " ? 'OK' : document.activeElement.outerHTML.slice(0, 60)")
        check(where == "OK", "%s leaves the box for %r" % ("Shift+Tab" if shift else "Tab", where))
    program.page.click(thumb_x(40), THUMB_Y)
    program.page.wheel(260, 237, 100)
    program.page.key("Right")
    program.page.key("Right")
    check(program.position() == 25, "the slider moved to %d under the box" % program.position())
    program.page.click(*program.js("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                   "(document.querySelector('dialog button')"
                                   ".getBoundingClientRect())"))
    program.page.wait_for("!document.querySelector('dialog')")
    program.ready()
    check(program.focused() == "trackbar", "after the box the focus is in %r"
          % program.focused())
    program.page.key("Right")
    program.page.wait_for("document.querySelector('.edit').value === '2'")
    check(program.position() == 26, "after the box Right gives %d" % program.position())
    check(program.js("document.documentElement.dataset.exitCode") is None,
          "the program ended")


def failed_start(program, *words):
    """The page ends in one sentence, in the page and on the console, that says `words`, with
    exit code 1 and no window."""
    code = program.page.wait_for("document.documentElement.dataset.exitCode")
    check(code == "1", "the exit code is %r" % code)
    shown = program.page.wait_for("(f => !f.hidden && f.textContent)"
                                  "(document.getElementById('failure'))")
    for word in words:
        check(word in shown, "the page says %r, without %r" % (shown, word))
    check(shown.count(". ") == 0 and shown.endswith("."), "not one sentence: %r" % shown)
    check(shown in program.page.console(), "the console has %s" % program.page.console())
    check(program.js("!document.querySelector('.form') && "
                     "document.getElementById('loading').hidden"), "a window or the progress shows")
    check(program.js("document.getElementById('failure').getAttribute('role')") == "alert",
          "the sentence is not announced")


def case_from_disk(program):
    """Opened from disk, the page says how to serve the folder."""
    failed_start(program, "opened as a file", "python3 -m http.server", "http://localhost:8000/")


def case_missing_module(program):
    """A server without the module: the page names the file and the answer."""
    failed_start(program, site_files(program.site)["module"]["file"], "404")


def case_offline(program):
    """The network gone once the page is there: the page says so."""
    failed_start(program, "network connection failed", "reload the page")


def starts_quietly(program, what, fetches):
    """The page starts, having fetched the module `fetches` times, with nothing on the console."""
    program.shows(1, what)
    module = "/" + site_files(program.site)["module"]["file"]
    check(program.server.requests.count(module) == fetches, "the module was fetched %d times"
          % program.server.requests.count(module))
    check(not program.page.console(), "the console has %s" % program.page.console())


def case_cut_once(program):
    """The module's connection breaks off once while its bytes arrive: the page reads it again
    and starts."""
    starts_quietly(program, "after the module's connection broke off once", 2)


def case_cut_always(program):
    """The module's connection breaks off at every try: the page says the network failed, not
    that the file is damaged."""
    failed_start(program, site_files(program.site)["module"]["file"], "network connection failed")


def case_slow_page(program):
    """The page's own text arrives in two parts, the module's bytes between them: the page
    starts all the same, the module fetched once."""
    starts_quietly(program, "from a page whose text arrived in two parts", 1)


def case_not_the_module(program):
    """A server that answers the module's address with a page of its own."""
    failed_start(program, site_files(program.site)["module"]["file"], "damaged")


def case_wrong_type(program):
    """A server that sends every file as application/octet-stream: the page starts all the same,
    fetching the module once."""
    starts_quietly(program, "from a server that sends no types", 1)


def case_late_rows(program):
    """The rows of the later pictures come after the window shows; a view of a picture whose
    rows have not arrived waits for them and then shows it exactly. Before the window shows, the
    page has the module and the first part of the layout only, and shows their progress."""
    described = site_files(program.site)
    program.ready()
    program.server.answers_before_ready = [path for path, _ in program.server.answers]
    rows = "/" + described["rows"]["file"]
    check(rows not in program.server.answers_before_ready, "the rows were asked for before "
          "the window showed")
    deadline = time.time() + 10
    while rows not in program.server.requests and time.time() < deadline:
        time.sleep(0.05)
    check(program.server.requests[-1] == rows and program.server.requests.count(rows) == 1,
          "the page asked for %s" % program.server.requests)
    program.page.key("Right")
    program.shows(2, "Right while the rows were on their way")
    for _ in range(10):
        program.page.key("Right")
    program.shows(12, "ten steps on")
    check(program.server.requests.count(rows) == 1, "the rows were fetched again")


def case_progress(program):
    """While the layout is on its way the page shows, in the window's colour, a progress bar of
    the module's and the layout's bytes, and the bytes in words; it gives way to the window."""
    described = site_files(program.site)
    total = described["module"]["bytes"] + described["layout"]["bytes"]
    shown = program.page.wait_for("""(p => p && p.value >= %d && {max: p.max, value: p.value,
        label: p.labels[0].textContent, words: document.getElementById('progress-bytes')
        .textContent, colour: getComputedStyle(document.body).backgroundColor,
        hidden: document.getElementById('loading').hidden})(document.getElementById('progress'))"""
                                  % described["module"]["bytes"])
    check(shown["max"] == total and not shown["hidden"], "the progress is %s" % shown)
    check(re.fullmatch(r"\d+\.\d of %.1f MB" % (total / 1e6), shown["words"]),
          "the progress says %r" % shown["words"])
    check(shown["colour"] == "rgb(%d, %d, %d)" % WINDOW, "the progress shows on %s"
          % shown["colour"])
    program.shows(1, "after the progress")
    check(program.js("document.getElementById('loading').hidden"), "the progress stays")


def slow_layout(handler):
    if "/layout." in handler.path:
        time.sleep(2)
    return False


def slow_rows(handler):
    if ".rows" in handler.path or "/rows." in handler.path:
        time.sleep(2)
    return False


def case_late_damaged(program):
    """A later picture with a damaged header fails the start-up as on the desktop, although its
    rows would come later: every header is read at load."""
    box = box_shown(program)
    check(box["text"] == "Bitmap image is not valid.", "the box says %r" % box["text"])
    check(program.js("!document.querySelector('.form') || "
                     "document.querySelector('.form').hidden"), "a window is shown")


def case_zoom200(program):
    """At 200 % the window keeps its size in CSS pixels, each picture pixel a 2 x 2 square, and
    the page scrolls to every control (it opens scrolled to the focused slider:
    keyboard_test.py)."""
    program.ready()
    program.js("scrollTo(0, 0)")
    width, height, rgb = program.view()
    expected = program.composite(1)
    wrong = sum(rgb[y * width * 3:(y + 1) * width * 3] !=
                expected[y * composite.WIDTH * 3:(y * composite.WIDTH + width) * 3]
                for y in range(height))
    check(wrong == 0, "at 200 %% %d rows of the visible window differ" % wrong)
    reached(program)
    program.page.key("Right")
    program.page.wait_for("document.querySelector('.edit').value === '2'")


def case_zoom50(program):
    """At 50 % the whole window shows, and every control takes its input."""
    program.ready()
    size = program.js("(r => [r.right, r.bottom])(document.querySelector('.form')"
                      ".getBoundingClientRect())")
    check(size[0] <= program.js("innerWidth") and size[1] <= program.js("innerHeight"),
          "at 50 %% the window reaches %s" % size)
    reached(program)
    program.page.key("Right")
    program.page.wait_for("document.querySelector('.edit').value === '2'")


def case_reach(program):
    """At 400 % zoom, and on the smallest and the largest screens, every control is reached and
    the slider takes a key."""
    program.ready()
    reached(program)
    program.page.key("Right")
    program.page.wait_for("document.querySelector('.edit').value === '2'")


def touch(page, kind, x, y):
    points = [] if kind == "touchEnd" else [{"x": x, "y": y, "radiusX": 5, "radiusY": 5}]
    page.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def case_phone(program):
    """A 360 x 640 phone in portrait: the whole window shows without sideways scrolling, the
    pictures unsmoothed; the slider and the box take touches of at least 24 x 24 CSS pixels, and
    a touch drag turns the disk."""
    program.ready()
    layout = program.js("""(f => ({right: f.getBoundingClientRect().right,
        zoom: f.currentCSSZoom, wide: document.documentElement.scrollWidth,
        rendering: getComputedStyle(f.firstChild).imageRendering}))(document.querySelector('.form'))""")
    check(layout["right"] <= 360 and layout["wide"] <= 360, "the window is %s" % layout)
    check(layout["rendering"] == "pixelated", "the pictures are drawn %s" % layout["rendering"])
    zoom = layout["zoom"]
    # The thumb's centre on the phone's screen, at position p.
    slider = program.js("(r => [r.x, r.y])(document.querySelector('.trackbar').parentNode"
                        ".getBoundingClientRect())")
    def at(position):
        return slider[0] + (thumb_x(position) - SLIDER_LEFT) * zoom
    y = slider[1] + (THUMB_Y - SLIDER_TOP) * zoom
    # Beside the thumb, within a finger's width (half of 24 CSS pixels), a touch still takes it.
    touch(program.page, "touchStart", at(25) + 9, y + 8)
    for position in (27, 30, 33):
        touch(program.page, "touchMove", at(position) + 9, y + 8)
    touch(program.page, "touchEnd", 0, 0)
    program.page.wait_for("document.querySelector('.edit').value === '9'")
    check(program.position() == 33, "the drag ended at %d" % program.position())
    box = program.js("(r => [r.x + r.width / 2, r.y + r.height / 2, r.height])"
                     "(document.querySelector('.edit').getBoundingClientRect())")
    check(box[2] < 24, "the box is %s CSS pixels high already" % box[2])
    # 11 CSS pixels above the box's middle: outside what it shows, inside what it takes.
    touch(program.page, "touchStart", box[0], box[1] - 11)
    touch(program.page, "touchEnd", 0, 0)
    program.page.wait_for("document.activeElement.className === 'edit'")


def phone(page):
    page.send("Emulation.setDeviceMetricsOverride", width=360, height=640, deviceScaleFactor=2,
              mobile=True)
    page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    page.send("Emulation.setEmitTouchEventsForMouse", enabled=True)


RING = """(e => { e.focus(); const s = getComputedStyle(e);
    return [s.outlineStyle, parseFloat(s.outlineWidth), s.outlineColor.match(/\\d+/g).map(Number)];
})(document.querySelector('%s'))"""


def case_focus(program):
    """The keyboard focus shows as a ring of at least 3 : 1 against the window's colour on both
    controls, and as a ring in forced colours."""
    program.ready()
    for selector in (".trackbar", ".edit"):
        style, width, colour = program.js(RING % selector)
        check(style == "solid" and width >= 2, "%s shows the focus as %s %s" % (selector, style,
                                                                                width))
        check(contrast(colour[:3], WINDOW) >= 3, "%s's ring is %s, %.2f : 1" % (
            selector, colour, contrast(colour[:3], WINDOW)))
    program.page.send("Emulation.setEmulatedMedia",
                      features=[{"name": "forced-colors", "value": "active"}])
    check(program.js("matchMedia('(forced-colors: active)').matches"), "no forced colours")
    for selector in (".trackbar", ".edit"):
        style, width, colour = program.js(RING % selector)
        check(style == "solid" and width >= 2, "in forced colours %s shows %s %s"
              % (selector, style, width))
    # The ring in pixels: the slider focused, with forced colours, differs beside its control.
    program.js("document.querySelector('.trackbar').focus()")
    program.page.key("Tab")
    program.page.key("Tab", shift=True)
    program.ready()
    _, _, focused = program.page.screenshot()
    program.js("document.activeElement.blur()")
    program.ready()
    _, _, unfocused = program.page.screenshot()
    check(focused != unfocused, "in forced colours the focus changes no pixel")


def case_axe(program):
    """axe-core finds nothing, best practices included."""
    program.ready()
    program.page.send("Page.setBypassCSP", enabled=True)
    source = open(os.environ["CIPHERDISK_AXE"]).read()
    program.page.evaluate(source)
    result = program.page.evaluate("axe.run(document, {resultTypes: ['violations']})"
                                   ".then(r => r.violations.map(v => v.id + ': ' + "
                                   "v.nodes.map(n => n.target.join(' ')).join(', ')))",
                                   await_promise=True)
    check(result == [], "axe-core finds %s" % result)


def case_second_visit(program):
    """The second visit takes the site from the browser's cache: only the page itself is asked
    for again, and answered 304."""
    # The second step's picture needs the rows file, which is then wholly in the cache; the
    # browser finishes writing what it read into its cache after the page has it.
    program.ready()
    program.page.key("Right")
    program.shows(2, "before the second visit")
    time.sleep(1)
    first = len(program.server.answers)
    program.page.open(program.server.url())
    program.ready()
    # The browser asks for the tab's icon itself, outside the page's cache.
    again = [a for a in program.server.answers[first:] if not a[0].startswith("/cipherdisk.")
             or not a[0].endswith(".png")]
    check(again == [("/index.html", 304)], "the second visit had %s" % again)


def is_module(handler):
    return ".wasm" in handler.path


def no_module(handler):
    if is_module(handler):
        handler.send_error(404)
        return True
    return False


def network_gone(handler):
    """The connection drops for the module and the layout, once the page is there."""
    if ".gz" not in handler.path:
        return False
    handler.connection.shutdown(socket.SHUT_RDWR)
    handler.close_connection = True
    return True


def cut_module(times):
    """The module's connection breaks off halfway through its body, the first `times` times."""
    left = [times]

    def answer(handler):
        if not is_module(handler) or not left[0]:
            return False
        left[0] -= 1
        data = open(handler.translate_path(handler.path), "rb").read()
        handler.send_response(200)
        handler.send_header("Content-Type", "application/gzip")
        handler.send_header("Content-Length", str(len(data)))
        handler.end_headers()
        handler.wfile.write(data[:len(data) // 2])
        handler.wfile.flush()
        handler.connection.shutdown(socket.SHUT_RDWR)
        handler.close_connection = True
        return True
    return answer


def page_in_two_parts(handler):
    """The page's text stops after its progress bar until the module has had time to arrive."""
    if handler.path not in ("/", "/index.html"):
        return False
    data = open(os.path.join(handler.directory, "index.html"), "rb").read()
    cut = data.index(b'<span id="progress-bytes"')
    handler.send_response(200)
    handler.send_header("Content-Type", "text/html; charset=utf-8")
    handler.send_header("Content-Length", str(len(data)))
    handler.end_headers()
    handler.wfile.write(data[:cut])
    handler.wfile.flush()
    time.sleep(1.5)
    handler.wfile.write(data[cut:])
    return True


def page_for_module(handler):
    if is_module(handler):
        handler.path = "/index.html"
    return False


def untyped_module(handler):
    if is_module(handler):
        handler.guess_type = lambda path: "application/octet-stream"
    return False


CASES = {
    "opening": (case_opening, {}),
    "keys": (case_keys, {}),
    "drag": (case_drag, {}),
    "channel": (case_channel, {}),
    "wheel": (case_wheel, {}),
    "tab": (case_tab, {}),
    "viewport": (case_viewport, {}),
    "scale2": (case_scale2, {"scale": 2}),
    "scaled": (case_scaled, {"larger_font": True, "width": 690, "height": 761,
                             "places": (30, 30, 104, 83)}),
    "damaged": (case_damaged, {"damage": ("scan.jpg", 0, b"\x00\x00")}),
    "late_damaged": (case_late_damaged, {"damage": ("disk05.bmp", 0, b"XX")}),
    "from_disk": (case_from_disk, {"from_disk": True}),
    "missing_module": (case_missing_module, {"answer": no_module}),
    "offline": (case_offline, {"answer": network_gone}),
    "cut_once": (case_cut_once, {"answer": cut_module(1)}),
    "cut_always": (case_cut_always, {"answer": cut_module(2)}),
    "slow_page": (case_slow_page, {"answer": page_in_two_parts}),
    "not_the_module": (case_not_the_module, {"answer": page_for_module}),
    "wrong_type": (case_wrong_type, {"answer": untyped_module}),
    "late_rows": (case_late_rows, {"answer": slow_rows}),
    "progress": (case_progress, {"answer": slow_layout}),
    "zoom200": (case_zoom200, {"width": 264, "height": 291, "scale": 2}),
    "zoom50": (case_zoom50, {"width": 1056, "height": 1164, "scale": 0.5}),
    "zoom400": (case_reach, {"width": 132, "height": 146, "scale": 4}),
    "screen320x480": (case_reach, {"width": 320, "height": 480}),
    "screen2560x1440": (case_reach, {"width": 2560, "height": 1440}),
    "phone": (case_phone, {"width": 360, "height": 640, "prepare": phone}),
    "focus": (case_focus, {}),
    "axe": (case_axe, {}),
    "second_visit": (case_second_visit, {}),
    "modal": (case_modal, {"damage": ("scan.jpg", "data", b"\xff\xd8")}),
}

PICTURES = None


def main():
    global PICTURES
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        sys.exit(__doc__ + "cases: " + ", ".join(CASES))
    site, PICTURES, name = sys.argv[1:]
    run, options = CASES[name]
    with tempfile.TemporaryDirectory() as work:
        if "damage" in options:
            picture, offset, replacement = options.pop("damage")
            if offset == "data":
                scan = open(os.path.join(PICTURES, picture), "rb").read()
                offset = sos_data(scan) + (len(scan) - sos_data(scan)) // 2
            site = damaged_site(site, work, picture, offset, replacement)
        if options.pop("larger_font", False):
            site = larger_font_site(site, work)
        program = Program(site, PICTURES, **options)
        try:
            run(program)
        except Failure as failure:
            print("FAIL: %s" % failure)
            print("console: %s" % program.page.console())
            sys.exit(1)
        finally:
            program.close()
    print("ok: %s" % name)


if __name__ == "__main__":
    main()
