#!/usr/bin/python3
# screen_reader_orca.py SITE: with Orca running (tests/desktop/screen_reader_session.sh), serves
# the site from 127.0.0.1, opens it in Chromium on the X session with its accessibility on, moves
# the slider by keys, the first as soon as the page has said the slider's words, and checks what
# Orca spoke at each move: the position's words, once; then, in browse mode, the cells that line
# up as the inner disk shown is read. CIPHERDISK_KEEP_ORCA_LOG names a file to keep Orca's debug
# log in, for a look at why it said what it said.
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "desktop"))
from orca_speech import Speech, finish, key  # noqa: E402

site = sys.argv[1]
# Chromium will not start as root with its sandbox; a user's run keeps it.
SANDBOX = ["--no-sandbox"] if os.geteuid() == 0 else []


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


handler = functools.partial(Quiet, directory=site)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
profile = tempfile.mkdtemp(prefix="cipherdisk-orca-chromium-")
browser_log = os.path.join(profile, "chromium.log")
browser = subprocess.Popen(
    [os.environ.get("CIPHERDISK_CHROMIUM", "chromium"), *SANDBOX, "--disable-gpu",
     "--force-renderer-accessibility", "--no-first-run", "--no-default-browser-check",
     "--disable-extensions", "--disable-background-networking", "--disable-component-update",
     "--disable-sync", "--user-data-dir=" + os.path.join(profile, "profile"),
     "--window-size=700,760",
     "http://127.0.0.1:%d/index.html" % server.server_address[1]],
    stdin=subprocess.DEVNULL, stdout=open(browser_log, "wb"), stderr=subprocess.STDOUT)


def orca_pid():
    """Orca's process: the one whose environment names this session's log."""
    mark = ("ORCA_DEBUG_LOG=" + os.environ["ORCA_DEBUG_LOG"]).encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/comm" % pid, "rb") as f:
                if f.read().strip() != b"orca":
                    continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if mark in f.read().split(b"\0"):
                    return pid
        except OSError:
            continue
    return None


orca_found = orca_pid() is not None


def gone():
    """What has ended of the browser and the screen reader, or None while both run."""
    if browser.poll() is not None:
        with open(browser_log, "rb") as f:
            tail = f.read().decode("utf-8", "replace").splitlines()[-5:]
        return "chromium ended (exit code %d; its last lines: %s)" % (browser.returncode, tail)
    # Where Orca's process was not found (its name or environment not as expected), only the
    # browser is watched: an Orca that ends then shows as its silence. Orca is looked for afresh
    # each time rather than by the number first found, since a reader that starts itself again
    # under a new process is still the session's reader.
    if orca_found and orca_pid() is None:
        return "Orca ended"
    return None


class WatchedSpeech(Speech):
    """Orca's utterances, read only while the browser and Orca run: a wait for words that can no
    longer come fails at once."""

    def all(self):
        why = gone()
        if why:
            raise SystemExit("FAIL: %s during the test; what Orca said: %r" % (why, super().all()))
        return super().all()


speech = WatchedSpeech(os.environ["ORCA_DEBUG_LOG"])
NOT_TURNED = "step 1 of 24, not turned"
# "43.1", or "Orca version 48.1, AT-SPI2 version: 2.56.2"
ORCA_MAJOR = int(re.search(r"(\d+)\.\d+", subprocess.run(
    ["orca", "--version"], capture_output=True, text=True).stdout).group(1))


def words(step):
    return NOT_TURNED if step == 1 else "step %d of 24, turned %d\u00b0 clockwise" % (
        step, (step - 1) * 15)


try:
    # The user presses Right as soon as the page has said the slider's words, as one who opens
    # the page and turns the disk at once: Orca must be in focus mode on the slider by then, not
    # reading the page from its top in browse mode, where Right moves Orca's caret and says
    # nothing of the slider. The opening, up to that key, names the slider with its words once.
    # A reader may say the window's own name before the slider's ("Cipher Disk application").
    def named(u):
        return "Rotation" in u and "slider" in u and NOT_TURNED in u
    deadline = time.monotonic() + 120
    while not any(NOT_TURNED in u for u in speech.all()) and time.monotonic() < deadline:
        time.sleep(0.05)
    opening = speech.all()
    start = len(opening)
    key("Right")()
    print("opening: %r" % opening)
    if sum(named(u) for u in opening) != 1 or sum(NOT_TURNED in u for u in opening) != 1:
        speech.failures.append("the opening does not name the slider with its words once: %r"
                               % opening)
    heard = speech.wait_for(start, lambda h: words(2) in h)
    # Orca's own words for the mode it has taken and for the page's load may still come after
    # the opening (Chromium may report the load's start after the focus).
    heard = [u for u in heard if u not in ("Focus mode", "Loading.  Please wait")
             and not u.startswith("Finished loading")]
    print("%s: Right at once (25 to 26): heard %r" % ("ok" if heard == [words(2)] else "FAIL",
                                                       heard))
    if heard != [words(2)]:
        speech.failures.append("Right at once: heard %r, expected %r" % (heard, [words(2)]))
    # Page Down goes left on the page, as a range input's does.
    for what, press, expected in [
            ("Left (26 to 25)", "Left", [words(1)]),
            ("Page Down (25 to 23)", "Next", [words(23)]),
            ("Page Up (23 to 25)", "Prior", [words(1)]),
            ("Home (25 to 1)", "Home", [NOT_TURNED + ", at the start"]),
            ("End (1 to 49)", "End", [NOT_TURNED + ", at the end"]),
            ("Left (49 to 48)", "Left", [words(24)]),
            ("Home (48 to 1)", "Home", [NOT_TURNED + ", at the start"]),
    ]:
        speech.move(what, key(press), expected)
    # The cells that line up are the shown disk's description, never spoken at a move; in browse
    # mode the next picture from the slider is the inner disk, read with its description. Step 2
    # has the inner Z18 under the outer A1 and the inner A1 under the outer B2.
    speech.move("Right (1 to 2)", key("Right"), [words(2)])
    # Orca's own words for the switch to browse mode are its version's; what counts is what it
    # reads next.
    start = len(speech.all())
    key("Insert+a")()
    print("Orca+A: heard %r" % speech.wait_for(start, lambda h: len(h) > 0))
    start = len(speech.all())
    key("g")()
    pairs = "step 2: A1 against Z18, B2 against A1, C3 against B8, "
    heard = speech.wait_for(start, lambda h: any(pairs in u for u in h))
    print("g: heard %r" % heard)
    disk = [u for u in heard if " against " in u]
    if (len(disk) != 1 or "inner disk turned 15\u00b0 clockwise, " + pairs not in disk[0]
            or ", Y23 against X4, Z24 against Y11" not in disk[0]
            or disk[0].count(" against ") != 24):
        speech.failures.append("the next picture in browse mode says %r" % heard)
finally:
    if os.environ.get("CIPHERDISK_KEEP_ORCA_LOG"):
        shutil.copy(os.environ["ORCA_DEBUG_LOG"], os.environ["CIPHERDISK_KEEP_ORCA_LOG"])
    browser.terminate()
    try:
        browser.wait(timeout=30)
    except subprocess.TimeoutExpired:
        browser.kill()
        browser.wait()
    server.shutdown()
    shutil.rmtree(profile, ignore_errors=True)
finish(speech)
print("ok: Orca speaks each move's words once in the page, and the pairs on request")
