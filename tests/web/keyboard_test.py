#!/usr/bin/env python3
"""keyboard_test.py SITE PICTURES CASE

The page as a keyboard user has it, in headless Chromium through its DevTools protocol: Tab and
Shift+Tab go between the window's controls in its order and leave the page at either end; the
focused control is scrolled into view on a small screen and at 400 %; in forced colours, light
and dark, the focus ring measured in the screenshot keeps 3 : 1 against the window beside it,
and so do the slider's ticks; axe-core with its experimental rules finds nothing. Every view
that shows the pictures is compared pixel for pixel with the committed pictures' composite
(tests/support/composite.py). CIPHERDISK_SHOTS, when set, names a folder for the screenshots.
"""
import base64
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import composite  # noqa: E402
import page_test  # noqa: E402
from colour_contrast import contrast  # noqa: E402
from page_test import Failure, check  # noqa: E402

SHOTS = os.environ.get("CIPHERDISK_SHOTS")


class Page(page_test.Program):
    """The browser suite's page, with what a keyboard user's cases ask beyond it: the focus
    that may have left the page, and views of a page scrolled anywhere."""

    def __init__(self, site, pictures, width=528, height=582, scale=1):
        super().__init__(site, pictures, width, height, scale)
        self.session = self.page
        self.ready()

    def focused(self):
        """The focused control's class, or "" where the focus has left the page's controls."""
        return self.js("document.activeElement && document.activeElement !== document.body ? "
                       "document.activeElement.className : ''")

    def key(self, name, shift=False):
        self.session.key(name, shift)
        self.session.wait_idle()

    def shot(self, name):
        """The page as shown, in page pixels (each a uniform square of device pixels where the
        pictures are), saved as a PNG under CIPHERDISK_SHOTS."""
        data = self.session.send("Page.captureScreenshot", format="png")["data"]
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            with open(os.path.join(SHOTS, name + ".png"), "wb") as f:
                f.write(base64.b64decode(data))
        width, height, rgb = browser.read_png(base64.b64decode(data))
        s = self.scale
        if s == 1:
            return width, height, rgb
        out = bytearray()
        for y in range(0, height, s):
            for x in range(0, width, s):
                out += rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]
        return width // s, height // s, bytes(out)

    def shows(self, step, name):
        """What shows of the pictures' region, wherever the page is scrolled, is step's
        composite, and the box reads the step."""
        width, height, rgb = self.shot(name)
        left, top = self.js("[scrollX, scrollY]")
        expected = self.composite(step)
        differing = 0
        for y in range(height):
            row = top + y
            if row >= composite.HEIGHT:
                break
            columns = min(width, composite.WIDTH - left)
            got = rgb[y * width * 3:(y * width + columns) * 3]
            want = expected[(row * composite.WIDTH + left) * 3:
                            (row * composite.WIDTH + left + columns) * 3]
            differing += sum(got[i:i + 3] != want[i:i + 3] for i in range(0, len(got), 3))
        check(differing == 0, "%s: step %d differs from its composite in %d pixels"
              % (name, step, differing))
        box = self.js("document.querySelector('.edit').value")
        check(box == str(step), "%s: the box reads %r, not %d" % (name, box, step))


def case_tab_ends(page):
    """Tab and Shift+Tab go round the window's controls in its order, and out of the page at
    either end; back in, they come to the first and the last control, and the keys work."""
    check(page.focused() == "trackbar", "the page opens with the focus in %r" % page.focused())
    for what, shift, expected in [
            ("Shift+Tab from the slider", True, ""),
            ("Tab into the page", False, "trackbar"),
            ("Tab from the slider", False, "edit"),
            ("Tab from the box", False, ""),
            ("Shift+Tab into the page", True, "edit"),
            ("Shift+Tab from the box", True, "trackbar"),
            ("Tab from the slider again", False, "edit"),
            ("Shift+Tab from the box again", True, "trackbar"),
    ]:
        page.key("Tab", shift)
        check(page.focused() == expected, "%s: the focus is in %r, not %r"
              % (what, page.focused(), expected or "none of the page's"))
        page.shows(1, "tab_ends %s" % what)
    page.key("Right")
    page.shows(2, "tab_ends Right after the round")
    # Tab into the box selects its whole text, also from outside the page.
    page.key("Tab")
    page.key("Tab")
    page.key("Tab", True)
    selection = page.js("(e => e.value.substring(e.selectionStart, e.selectionEnd))"
                        "(document.activeElement)")
    check(page.focused() == "edit" and selection == "2", "back into the box from outside: %r "
          "with %r selected" % (page.focused(), selection))


def in_view(page, selector, what):
    """The control lies in view, whole; of a slider wider than the view, its thumb."""
    place = page.js("""(e => {
        const holder = e.parentNode.className === 'control' ? e.parentNode : e;
        const r = holder.getBoundingClientRect(), i = e.getBoundingClientRect();
        const w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;
        let left = r.left, right = r.right;
        if (e.type === 'range') {
            const x = i.left + 5.5 + (e.value - e.min) / (e.max - e.min) * (i.width - 11);
            if (right - left > w) { left = x - 8; right = x + 8; }
        }
        return {left: left, right: right, top: r.top, bottom: r.bottom, width: w, height: h};
    })(document.querySelector('%s'))""" % selector)
    check(place["left"] >= 0 and place["right"] <= place["width"] and place["top"] >= 0 and
          place["bottom"] <= place["height"], "%s: %s lies at %s" % (what, selector, place))


def case_reveal(page):
    """On a small screen and at 400 % the focused control comes into view: at the opening, at
    each Tab, and as the keys take the thumb along the slider; the pictures that show are the
    step's."""
    in_view(page, ".trackbar", "at the opening")
    page.shows(1, "reveal opening")
    page.key("Tab")
    in_view(page, ".edit", "Tab to the box")
    page.key("Tab", True)
    in_view(page, ".trackbar", "Shift+Tab to the slider")
    for what, key, step in [("End", "End", 1), ("Home", "Home", 1), ("Right", "Right", 2)]:
        page.key(key)
        in_view(page, ".trackbar", what)
        page.shows(step, "reveal %s" % what)
    page.js("scrollTo(0, 0)")
    page.key("Tab")
    in_view(page, ".edit", "Tab to the box from the page's top")
    page.shows(2, "reveal the box")


RING_BANDS = """(e => {
    const r = e.getBoundingClientRect(), s = getComputedStyle(e);
    const grow = parseFloat(s.outlineOffset) + parseFloat(s.outlineWidth);
    return [Math.round(r.left - grow), Math.round(r.top - grow), Math.round(r.right + grow),
            Math.round(r.bottom + grow)];
})(document.querySelector('%s'))"""
TICKS = """(e => { const r = e.getBoundingClientRect();
    return [Math.round(r.left), Math.round(r.top), Math.round(r.right), Math.round(r.bottom)];
})(document.querySelector('.ticks'))"""


def band(rect, outer, inner):
    """The pixels between the rectangle grown by `outer` and by `inner` pixels (negative:
    shrunk)."""
    left, top, right, bottom = rect
    for y in range(top - outer, bottom + outer):
        for x in range(left - outer, right + outer):
            if not (left - inner <= x < right + inner and top - inner <= y < bottom + inner):
                yield x, y


def pixel(shot, x, y):
    width, _, rgb = shot
    return tuple(rgb[(y * width + x) * 3:(y * width + x) * 3 + 3])


def forced(scheme):
    def run(page):
        """Forced colours (light or dark): the window beyond the pictures is the system's
        window colour; the focus ring, 2 pixels outside each control, is one colour of at least
        3 : 1 against the pixels beside it outside; the ticks keep 3 : 1 against the window."""
        page.session.send("Emulation.setEmulatedMedia", features=[
            {"name": "forced-colors", "value": "active"},
            {"name": "prefers-color-scheme", "value": scheme}])
        page.session.wait_idle()
        canvas = tuple(page.js("""(p => { document.body.appendChild(p);
            const c = getComputedStyle(p).color.match(/\\d+/g).map(Number); p.remove();
            return c; })(Object.assign(document.createElement('div'),
            {style: 'color: Canvas'}))"""))
        page.key("Tab")
        page.key("Tab", True)
        for selector in (".trackbar", ".edit"):
            if selector == ".edit":
                page.key("Tab")
            check(page.focused() == selector[1:], "the focus is in %r" % page.focused())
            shot = page.shot("forced_%s_%s" % (scheme, selector[1:]))
            rect = page.js(RING_BANDS % selector)
            # The ring's outer edge is the rectangle; the slider's channel may cross it.
            pixels = [pixel(shot, x, y) for x, y in band(rect, 0, -2)]
            ring = max(set(pixels), key=pixels.count)
            check(pixels.count(ring) >= 0.95 * len(pixels),
                  "%s's ring in forced colours %s is not one colour: %s"
                  % (selector, scheme, sorted(set(pixels))[:6]))
            # Beside the ring is the window, but for the ticks under the slider.
            ticks = page.js(TICKS)
            beside = {pixel(shot, x, y) for x, y in band(rect, 2, 0)
                      if not (ticks[0] <= x < ticks[2] and ticks[1] <= y < ticks[3])}
            worst = min(contrast(ring, colour) for colour in beside)
            print("%s: ring %s, beside it %s: %.2f : 1" % (selector, ring, sorted(beside), worst))
            check(worst >= 3, "%s's ring %s in forced colours %s is %.2f : 1 against %s"
                  % (selector, ring, scheme, worst, sorted(beside)))
            check(beside == {canvas}, "beside %s's ring is %s, not the system's window colour %s"
                  % (selector, sorted(beside), canvas))
        shot = page.shot("forced_%s_ticks" % scheme)
        colours = {pixel(shot, x, y) for y in range(ticks[1], ticks[3])
                   for x in range(ticks[0], ticks[2])}
        marks = colours - {canvas}
        check(marks and min(contrast(m, canvas) for m in marks) >= 3,
              "the ticks in forced colours %s are %s on %s" % (scheme, sorted(marks), canvas))
        width, height, _ = shot
        for x, y in ((width - 1, height - 1), (width - 1, 10)):
            check(pixel(shot, x, y) == canvas, "beyond the window (%d, %d) is %s, not %s"
                  % (x, y, pixel(shot, x, y), canvas))
        # Leaving forced colours gives the window back as it is, ticks and all.
        page.session.send("Emulation.setEmulatedMedia", features=[])
        page.session.wait_idle()
        page.shows(1, "forced_%s_after" % scheme)
        tick = page.js("""(t => {
            const c = t.getContext('2d').getImageData(0, 0, t.width, t.height).data;
            for (let i = 0; i < c.length; i += 4)
                if (c[i + 3])
                    return [c[i], c[i + 1], c[i + 2]];
            return null;
        })(document.querySelector('.ticks'))""")
        check(tick == [0x6f, 0x6f, 0x6f], "after forced colours the ticks are %s" % tick)
    return run


def case_axe(page):
    """axe-core finds nothing, with its best practices and its experimental rules."""
    page.session.send("Page.setBypassCSP", enabled=True)
    page.session.evaluate(open(os.environ["CIPHERDISK_AXE"]).read())
    result = page.session.evaluate(
        "axe.run(document, {resultTypes: ['violations'], rules: Object.fromEntries("
        "axe.getRules(['experimental']).map(r => [r.ruleId, {enabled: true}]))})"
        ".then(r => r.violations.map(v => v.id + ': ' + "
        "v.nodes.map(n => n.target.join(' ')).join(', ')))", await_promise=True)
    check(result == [], "axe-core finds %s" % result)
    ran = page.session.evaluate("axe.getRules(['experimental']).map(r => r.ruleId)")
    check("focus-order-semantics" in ran, "axe-core's experimental rules are %s" % ran)


CASES = {
    "tab_ends": (case_tab_ends, {}),
    "screen320x480": (case_reveal, {"width": 320, "height": 480}),
    "zoom400": (case_reveal, {"width": 132, "height": 146, "scale": 4}),
    "forced_light": (forced("light"), {"width": 640, "height": 640}),
    "forced_dark": (forced("dark"), {"width": 640, "height": 640}),
    "axe": (case_axe, {}),
}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        sys.exit(__doc__ + "cases: " + ", ".join(CASES))
    site, pictures, name = sys.argv[1:]
    run, options = CASES[name]
    page = Page(site, pictures, **options)
    try:
        run(page)
    except (Failure, subprocess.CalledProcessError) as failure:
        print("FAIL: %s" % failure)
        print("console: %s" % page.session.console())
        sys.exit(1)
    finally:
        page.close()
    print("ok: %s" % name)


main()
