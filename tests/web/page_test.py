#!/usr/bin/env python3
"""page_test.py SITE PICTURES CASE

The program's page end to end: the site as built, served from 127.0.0.1, in headless Chromium,
driven with the keys, the mouse and the wheel through the DevTools protocol. Every view of the
picture region is compared pixel for pixel with the composite that tests/support/composite.py
makes from the committed pictures with an independent decoder (CIPHERDISK_DJPEG: a djpeg built
from the same libjpeg-turbo source without SIMD, the code path the browser's decoder takes).
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import composite  # noqa: E402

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
                 places=(23, 23, 97, 76)):
        self.pictures = pictures
        self.places = places
        self.server = browser.Server(site)
        self.browser = browser.Browser(width, height)
        self.page = self.browser.page()
        self.page.viewport(width, height, scale)
        self.scale = scale
        self.page.open(self.server.url())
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
    own = {"/index.html", "/start.js", "/cipherdisk.css", "/cipherdisk.js", "/cipherdisk.wasm",
           "/cipherdisk.png", "/DejaVuSans.ttf", "/favicon.ico"}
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
        program.page.key("Right" if position % 2 else "Down")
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
    program.page.key("Tab")
    program.page.key("Right")
    program.shows(1, "Right at the end")
    for key, position in (("PageUp", 47), ("PageUp", 45), ("PageDown", 47), ("Left", 46),
                          ("Up", 45), ("End", 49), ("Home", 1), ("Left", 1)):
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
    """The wheel over the window turns the disk, wherever the focus is."""
    program.ready()
    program.page.wheel(260, 237, 100)
    program.shows(4, "a notch over the disk")
    program.page.key("Tab")
    check(program.focused() == "edit", "Tab gave the focus to %r" % program.focused())
    program.page.wheel(300, 560, -100)
    program.shows(1, "a notch back over the window, the box focused")
    program.page.wheel(SLIDER_LEFT + 100, THUMB_Y, 100)
    program.shows(4, "a notch over the slider")
    check(program.position() == 28, "the wheel gives %d" % program.position())


def case_tab(program):
    """Tab goes slider, box, slider; tabbing into the box selects its whole text; what is typed
    changes nothing and is replaced at the next move."""
    program.ready()
    program.page.key("Tab")
    check(program.focused() == "edit", "Tab gave the focus to %r" % program.focused())
    selection = program.js("(e => e.value.substring(e.selectionStart, e.selectionEnd))"
                           "(document.activeElement)")
    check(selection == "1", "Tab selected %r" % selection)
    program.page.type_text("hello")
    program.ready()
    check(program.box() == "hello", "typing gave %r" % program.box())
    program.page.key("Tab")
    check(program.focused() == "trackbar", "Tab went to %r" % program.focused())
    program.page.key("Tab", shift=True)
    check(program.focused() == "edit", "Shift+Tab went to %r" % program.focused())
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
    """A larger page shows the window colour beyond the window; a smaller one cuts the window
    off at the right and bottom, with no scroll bars."""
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
    bars = program.js("[document.documentElement.scrollWidth > innerWidth, "
                      "document.documentElement.scrollHeight > innerHeight, "
                      "getComputedStyle(document.body).overflow]")
    check(bars[2] == "hidden", "the page may scroll: %s" % bars)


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
    sheet = os.path.join(copy, "cipherdisk.css")
    text = open(sheet).read()
    check("src: url(DejaVuSans.ttf)" in text, "the style sheet names no font file")
    open(sheet, "w").write(text.replace("src: url(DejaVuSans.ttf)",
                                        "size-adjust: 133%;\n    src: url(DejaVuSans.ttf)"))
    return copy


def damaged_site(site, work, offset_in_scan, replacement):
    """A copy of the site whose module carries the scan with `replacement` at that offset."""
    copy = os.path.join(work, "site")
    shutil.copytree(site, copy)
    wasm = os.path.join(copy, "cipherdisk.wasm")
    data = bytearray(open(wasm, "rb").read())
    scan = open(os.path.join(PICTURES, "scan.jpg"), "rb").read()
    # The module's data leaves out runs of zeros, so the scan is found by the bytes at the place.
    at = data.find(scan[offset_in_scan:offset_in_scan + 32])
    check(at >= 0, "the module does not carry the scan's bytes at %d" % offset_in_scan)
    data[at:at + len(replacement)] = replacement
    open(wasm, "wb").write(data)
    return copy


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
    "damaged": (case_damaged, {"damage": (0, b"\x00\x00")}),
    "modal": (case_modal, {"damage": ("data", b"\xff\xd8")}),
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
            offset, replacement = options.pop("damage")
            if offset == "data":
                scan = open(os.path.join(PICTURES, "scan.jpg"), "rb").read()
                offset = sos_data(scan) + (len(scan) - sos_data(scan)) // 2
            site = damaged_site(site, work, offset, replacement)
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


main()
