#!/usr/bin/env python3
"""hostile_host_test.py SITE PICTURES CASE

The page on hosts that misbehave, each in one way: the site as built, served from 127.0.0.1 by
the tests' own server with a request hook for the case (a file answered 404, cut short, damaged,
replaced by a page, empty, its connection dropped, stalled or trickling, or every file sent
compressed), in headless Chromium. At every step the page shows, the view is held to it: the
picture region is the step's composite pixel for pixel, or, while the step's picture is on its
way or could not come, the composite outside a panel that covers the disk wholly and says so.
CIPHERDISK_SHOTS names a folder that receives a screenshot of every view checked.
"""
import base64
import gzip
import os
import re
import shutil
import socket
import struct
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402
from page_test import Failure, check, composite, site_files  # noqa: E402

# Where the inner disk's pictures stand in the window; each has its own size.
DISK_AT = (97, 76)


def disk_of(step):
    width, height = struct.unpack_from("<ii", open(os.path.join(
        page_test.PICTURES, "disk%02d.bmp" % step), "rb").read(26), 18)
    return DISK_AT + (width, height)

PANEL = """(p => p && !p.hidden && {rect: [p.offsetLeft, p.offsetTop, p.offsetWidth,
    p.offsetHeight], failed: p.classList.contains('failed'),
    words: p.querySelector('.waiting-words').textContent,
    role: p.querySelector('.waiting-words').getAttribute('role'),
    bytes: p.querySelector('.waiting-bytes').hidden ? null
        : p.querySelector('.waiting-bytes').textContent,
    busy: p.parentNode.getAttribute('aria-busy')})(document.querySelector('.waiting'))"""


def panel(program):
    return program.js(PANEL)


def honest(program, step, what):
    """The box and the slider read `step`, and the view stands for it: the step's composite
    exactly, or that composite outside a panel that covers the whole disk in the window's
    colour, so that no picture shows under it."""
    check(program.box() == str(step), "%s: the box reads %r, not %d" % (what, program.box(), step))
    check(page_test.step_of(program.position()) == step, "%s: the slider stands at %d, not at "
          "step %d" % (what, program.position(), step))
    shown = panel(program)
    width, _, rgb = program.view()
    if os.environ.get("CIPHERDISK_SHOTS"):
        # Where someone looking at the page wants to see what each check saw.
        shot = program.page.send("Page.captureScreenshot", format="png")["data"]
        name = re.sub(r"[^a-z0-9]+", "-", "%s %s" % (sys.argv[3], what)).strip("-")
        with open(os.path.join(os.environ["CIPHERDISK_SHOTS"], name + ".png"), "wb") as f:
            f.write(base64.b64decode(shot))
    expected = program.composite(step)
    if not shown:
        differing = composite.count_differing(width, rgb, expected)
        check(differing == 0, "%s: step %d differs from its composite in %d pixels"
              % (what, step, differing))
        return None
    # What the panel leaves uncovered must be the step's own composite: so no other step's
    # picture may stand beside it.
    left, top, w, h = shown["rect"]
    disk = disk_of(step)
    check(left <= disk[0] and top <= disk[1] and left + w >= disk[0] + disk[2]
          and top + h >= disk[1] + disk[3], "%s: the panel %s leaves part of the disk %s "
          "uncovered" % (what, shown["rect"], disk))
    outside, plain, inside = 0, 0, 0
    window = bytes(page_test.WINDOW)
    for y in range(composite.HEIGHT):
        row = y * width * 3
        ex = y * composite.WIDTH * 3
        for x in range(composite.WIDTH):
            pixel = rgb[row + 3 * x:row + 3 * x + 3]
            if left <= x < left + w and top <= y < top + h:
                inside += 1
                plain += pixel == window
            elif pixel != expected[ex + 3 * x:ex + 3 * x + 3]:
                outside += 1
    check(outside == 0, "%s: outside the panel step %d differs from its composite in %d pixels"
          % (what, step, outside))
    check(plain >= 0.8 * inside, "%s: only %d of the panel's %d pixels are its plain colour: "
          "a picture shows under it" % (what, plain, inside))
    return shown


def one_sentence(text, what):
    check(text.endswith(".") and ". " not in text, "%s is not one sentence: %r" % (what, text))


def send(handler, data, headers=(), length=None, kind="application/octet-stream"):
    """Answers 200 with `data` (and a Content-Length of `length`, if given)."""
    handler.send_response(200)
    handler.send_header("Content-Type", kind)
    handler.send_header("Content-Length", str(len(data) if length is None else length))
    for name, value in headers:
        handler.send_header(name, value)
    handler.end_headers()
    handler.wfile.write(data)
    handler.wfile.flush()


def file_of(handler):
    path = handler.translate_path(handler.path)
    if os.path.isdir(path):
        path = os.path.join(path, "index.html")
    return open(path, "rb").read()


def drop(handler):
    handler.connection.shutdown(socket.SHUT_RDWR)
    handler.close_connection = True


def is_rows(handler):
    return "/rows." in handler.path


class Hook:
    """A request hook for one file: `answer(handler)` answers it and says so; `served` counts
    its requests; `release` lets a hook that holds a connection go at the case's end."""

    def __init__(self, wants, answer):
        self.wants = wants
        self.own = answer
        self.served = 0
        self.release = threading.Event()

    def __call__(self, handler):
        if not self.wants(handler):
            return False
        self.served += 1
        try:
            return self.own(self, handler)
        except (BrokenPipeError, ConnectionResetError):
            handler.close_connection = True
            return True


def answered_404(hook, handler):
    handler.send_error(404)
    return True


def cut_short(hook, handler):
    """The file on the host is half of itself: a whole answer of fewer bytes."""
    data = file_of(handler)
    send(handler, data[:len(data) // 2])
    return True


def damaged_last_member(hook, handler):
    """Bytes in the middle of the last picture's member are garbled."""
    data = bytearray(file_of(handler))
    start, end = site_files(handler.directory)["rows"]["holes"][-1][2:4]
    middle = (start + end) // 2
    data[middle:middle + 64] = bytes(b ^ 0x5a for b in data[middle:middle + 64])
    send(handler, bytes(data))
    return True


def html_page(hook, handler):
    send(handler, open(os.path.join(handler.directory, "index.html"), "rb").read(),
         kind="text/html; charset=utf-8")
    return True


def empty(hook, handler):
    send(handler, b"")
    return True


def dropped_midway(times):
    """The connection breaks off halfway through the body, the first `times` times."""
    def answer(hook, handler):
        if hook.served > times:
            return False
        send_half(handler)
        drop(handler)
        return True
    return answer


def send_half(handler):
    """The whole file's length in the headers, and half its body."""
    data = file_of(handler)
    handler.send_response(200)
    handler.send_header("Content-Length", str(len(data)))
    handler.end_headers()
    handler.wfile.write(data[:len(data) // 2])
    handler.wfile.flush()


def stalled(hook, handler):
    """Half the body, then silence on an open connection."""
    send_half(handler)
    hook.release.wait(120)
    drop(handler)
    return True


class Trickle:
    """The rows file as a slow host sends it: quickly up to `limit` bytes, beyond it one byte a
    half second (never a stall), until the case raises the limit."""

    def __init__(self):
        self.limit = 1000
        self.sent = 0

    def __call__(self, hook, handler):
        data = file_of(handler)
        handler.send_response(200)
        handler.send_header("Content-Length", str(len(data)))
        handler.end_headers()
        self.sent = 0
        while self.sent < len(data) and not hook.release.is_set():
            if self.sent < self.limit:
                part = data[self.sent:min(self.limit, self.sent + 16384)]
            else:
                time.sleep(0.5)
                part = data[self.sent:self.sent + 1]
            handler.wfile.write(part)
            handler.wfile.flush()
            self.sent += len(part)
        return True


def content_encoding(hook, handler):
    """A host that sends each .gz file as it is, saying "Content-Encoding: gzip"."""
    send(handler, file_of(handler), headers=[("Content-Encoding", "gzip")])
    return True


def compressing(hook, handler):
    """A host that compresses every answer on the way, as it sends it (the answer ends with
    the connection)."""
    name = handler.translate_path(handler.path)
    kind = handler.guess_type(os.path.join(name, "index.html") if os.path.isdir(name) else name)
    data = file_of(handler)
    handler.send_response(200)
    handler.send_header("Content-Type", kind)
    handler.send_header("Content-Encoding", "gzip")
    handler.send_header("Connection", "close")
    handler.end_headers()
    packer = zlib.compressobj(6, zlib.DEFLATED, 31)
    for at in range(0, len(data), 65536):
        handler.wfile.write(packer.compress(data[at:at + 65536]))
        handler.wfile.flush()
    handler.wfile.write(packer.flush())
    handler.close_connection = True
    return True


def is_runtime(handler):
    return re.search(r"/cipherdisk\.[0-9a-f]+\.js$", handler.path) is not None


def is_layout(handler):
    return "/layout." in handler.path


def rows_file(program):
    return site_files(program.site)["rows"]["file"]


def requests_of(program, name):
    return program.server.requests.count("/" + name)


def failing_rows(words, still_there=()):
    """The rows cannot come: a move to a step whose picture is not there puts, in the disk's
    place, one sentence that names the file and says `words`; the slider and the box stay
    usable, a move to a picture that is there shows it exactly, and a later move to a missing
    one tries the network again. `still_there`: steps whose picture did come."""
    def run(program):
        program.ready()
        name = rows_file(program)
        program.page.key("Left")
        program.page.wait_for("(p => p && p.classList.contains('failed'))"
                              "(document.querySelector('.waiting'))", timeout=90)
        shown = honest(program, 24, "step 24 without its picture")
        one_sentence(shown["words"], "the panel's words")
        for word in [name, "picture could not be loaded"] + words:
            check(word in shown["words"], "the panel says %r, without %r" % (shown["words"], word))
        check(shown["busy"] is None and shown["role"] == "alert",
              "the failure is marked %s" % shown)
        check(shown["words"] in program.page.console(), "the console has %s"
              % program.page.console())
        check(not program.js("document.querySelector('dialog')"), "a box came up")
        # The box takes typing, the slider keys, and a picture that is there shows exactly.
        program.page.key("Tab")
        program.page.type_text("x")
        program.page.wait_for("document.querySelector('.edit').value === 'x'")
        program.page.key("Tab", shift=True)
        program.page.key("Right")
        program.shows(1, "the first picture after the failure")
        check(not panel(program), "the panel stays over the first picture")
        for step in still_there:
            for _ in range(step - 1):
                program.page.key("Right")
            program.shows(step, "step %d, whose picture came" % step)
            for _ in range(step - 1):
                program.page.key("Left")
            program.shows(1, "back at the first picture")
        tries = requests_of(program, name)
        program.page.key("Left")
        program.page.wait_for("(p => p && p.classList.contains('failed') && "
                              "p.querySelector('.waiting-words').textContent)"
                              "(document.querySelector('.waiting'))", timeout=90)
        honest(program, 24, "step 24 asked for again")
        if not still_there:
            check(requests_of(program, name) > tries, "the rows file was not asked for again: %s"
                  % program.server.requests)
    return run


def arrives_whole(fetches):
    """The host misbehaves and the page heals or takes it as it is: the pictures come exactly,
    without a word, each file fetched as often as `fetches` says (by part of its name)."""
    def run(program):
        program.shows(1, "at opening")
        program.page.key("Left")
        program.shows(24, "the last picture")
        program.page.key("Right")
        program.page.key("Right")
        program.shows(2, "the second picture")
        for part, count in fetches.items():
            asked = [r for r in program.server.requests if part in r]
            check(len(asked) == count, "%s was asked for %d times" % (part, len(asked)))
        check(not program.page.console(), "the console has %s" % program.page.console())
    return run


def case_trickle(program):
    """The rows trickle in: each key, notch and drag moves the slider and the box at once while
    the picture is on its way, the disk meanwhile covered with how far it is and marked busy;
    typing goes into the box; the picture shows as soon as its own rows are there, the rest
    still on the way."""
    trickle = program.hook.own
    program.ready()
    program.page.key("Right")
    program.page.wait_for("document.querySelector('.edit').value === '2'")
    shown = honest(program, 2, "the second picture on its way")
    # Marked busy, and not said at every move: a fast connection would make it noise.
    check(shown and not shown["failed"] and shown["busy"] == "true" and shown["role"] is None
          and shown["words"] == "Loading this step's picture", "the panel is %s" % shown)
    for _ in range(3):
        program.page.key("Right")
    program.page.wait_for("document.querySelector('.edit').value === '5'")
    program.page.key("Tab")
    program.page.type_text("typed")
    program.page.wait_for("document.querySelector('.edit').value === 'typed'")
    program.page.key("Tab", shift=True)
    program.page.key("Right")
    program.page.wait_for("document.querySelector('.edit').value === '6'")
    # A notch of the wheel and a drag of the thumb, each followed at once.
    program.page.wheel(260, 237, -100)
    program.page.wait_for("document.querySelector('.edit').value === '9'")
    program.page.wheel(260, 237, 100)
    program.page.wait_for("document.querySelector('.edit').value === '6'")
    program.page.mouse("mousePressed", page_test.thumb_x(30), page_test.THUMB_Y, 1)
    program.page.mouse("mouseMoved", page_test.thumb_x(32), page_test.THUMB_Y, 1)
    program.page.wait_for("document.querySelector('.edit').value === '8'")
    program.page.mouse("mouseMoved", page_test.thumb_x(30), page_test.THUMB_Y, 1)
    program.page.mouse("mouseReleased", page_test.thumb_x(30), page_test.THUMB_Y, 0)
    program.page.wait_for("document.querySelector('.edit').value === '6'")
    check(program.position() == 30, "the keys took the slider to %d" % program.position())
    shown = program.page.wait_for("(p => p && /^\\d+\\.\\d of \\d+\\.\\d MB$/.test("
                                  "p.querySelector('.waiting-bytes').textContent) && "
                                  "p.querySelector('.waiting-bytes').textContent)"
                                  "(document.querySelector('.waiting'))")
    shown = honest(program, 6, "the sixth picture on its way")
    check(shown and shown["busy"] == "true", "the panel is %s" % shown)
    # The host lets step 6's rows through, the rest still a byte at a time.
    holes = site_files(program.site)["rows"]["holes"]
    trickle.limit = holes[4][3]
    program.shows(6, "the sixth picture once its rows are there")
    check(trickle.sent < holes[-1][3], "the whole rows file had come")
    program.page.key("Right")
    program.page.wait_for("document.querySelector('.edit').value === '7'")
    honest(program, 7, "the seventh picture, still on its way")
    trickle.limit = holes[-1][3]
    program.shows(7, "the seventh picture")
    check(program.js("document.querySelector('.form').getAttribute('aria-busy')") is None,
          "the window stays marked busy")


def case_ended(program):
    """A damaged first inner disk fails the start as on the desktop; after the box's OK the page
    says that the program has ended, where the window was."""
    box = page_test.box_shown(program)
    check(box["text"] == "Bitmap image is not valid.", "the box says %r" % box["text"])
    program.page.click(*program.js("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                   "(document.querySelector('dialog button')"
                                   ".getBoundingClientRect())"))
    code = program.page.wait_for("document.documentElement.dataset.exitCode")
    check(code == "1", "the exit code is %r" % code)
    said = program.page.wait_for("(f => !f.hidden && f.textContent)"
                                 "(document.getElementById('failure'))")
    one_sentence(said, "the page's words")
    check("has ended" in said and "reload the page" in said, "the page says %r" % said)
    check(program.js("[...document.querySelectorAll('.form')].every(f => f.hidden)"),
          "a window still shows")


def damaged_first_disk(site, work):
    """A copy of the site whose first inner disk's header no longer names a bitmap."""
    copy = os.path.join(work, "site")
    shutil.copytree(site, copy)
    packed = os.path.join(copy, site_files(copy)["layout"]["file"])
    data = bytearray(gzip.decompress(open(packed, "rb").read()))
    stored = open(os.path.join(page_test.PICTURES, "disk01.bmp"), "rb").read()
    at = data.find(stored[:4096])
    check(at >= 0 and data.find(stored[:4096], at + 1) < 0,
          "the layout does not carry disk01.bmp once")
    data[at:at + 2] = b"XX"
    open(packed, "wb").write(gzip.compress(bytes(data)))
    return copy


def failed_start(*words):
    def run(program):
        page_test.failed_start(program, *words)
    return run


CASES = {
    "rows_404": (failing_rows(["404 Not Found"]), Hook(is_rows, answered_404)),
    "rows_cut_short": (failing_rows(["is cut short"], still_there=[2]), Hook(is_rows, cut_short)),
    "rows_damaged_member": (failing_rows(["is damaged or is not the program's"],
                                         still_there=[2]), Hook(is_rows, damaged_last_member)),
    "rows_html": (failing_rows(["is damaged or is not the program's"]), Hook(is_rows, html_page)),
    "rows_empty": (failing_rows(["is empty"]), Hook(is_rows, empty)),
    "rows_dropped_always": (failing_rows(["network connection failed"]),
                            Hook(is_rows, dropped_midway(1000))),
    "rows_stall": (failing_rows(["stopped sending"]), Hook(is_rows, stalled)),
    "rows_dropped_once": (arrives_whole({"/rows.": 2}), Hook(is_rows, dropped_midway(1))),
    "rows_trickle": (case_trickle, Hook(is_rows, Trickle())),
    "content_encoding": (arrives_whole({".wasm": 1, "/layout.": 1, "/rows.": 1}),
                         Hook(lambda h: h.path.endswith(".gz"), content_encoding)),
    "compressing_host": (arrives_whole({".wasm": 1, "/layout.": 1, "/rows.": 1}),
                         Hook(lambda h: True, compressing)),
    "runtime_empty": (failed_start(".js", "is damaged or is not the program's"),
                      Hook(is_runtime, empty)),
    "runtime_html": (failed_start(".js", "is damaged or is not the program's"),
                     Hook(is_runtime, html_page)),
    "layout_cut_short": (failed_start("layout.", "is cut short"), Hook(is_layout, cut_short)),
    "layout_stall": (failed_start("layout.", "stopped sending"), Hook(is_layout, stalled)),
    "first_disk_damaged": (case_ended, None),
}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        sys.exit(__doc__ + "cases: " + ", ".join(CASES))
    site, page_test.PICTURES, name = sys.argv[1:]
    run, hook = CASES[name]
    with tempfile.TemporaryDirectory() as work:
        if name == "first_disk_damaged":
            site = damaged_first_disk(site, work)
        program = page_test.Program(site, page_test.PICTURES, answer=hook)
        program.hook = hook
        try:
            run(program)
        except Failure as failure:
            print("FAIL: %s" % failure)
            print("console: %s" % program.page.console())
            sys.exit(1)
        finally:
            if hook:
                hook.release.set()
            program.close()
    print("ok: %s" % name)


if __name__ == "__main__":
    main()
