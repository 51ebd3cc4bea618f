"""Headless Chromium driven through its DevTools protocol, and the page served from 127.0.0.1.

Shared by the browser tests and the benchmarks: a static file server on a free port of 127.0.0.1
that records every request; a private browser with the sRGB colour profile forced (so canvas
pixels come back exact) and a session with its page, through which a test presses keys, moves the
mouse, turns the wheel, takes screenshots and reads the page.
"""
import base64
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "platform", "web"))
import composite  # noqa: E402
import serve  # noqa: E402

CHROMIUM = os.environ.get("CIPHERDISK_CHROMIUM", "chromium")
# Chromium will not start as root with its sandbox; a user's run keeps it.
SANDBOX = ["--no-sandbox"] if os.geteuid() == 0 else []


class Server:
    """Serves a folder on 127.0.0.1 through the page's own server (platform/web/serve.py) and
    keeps the path of every request, with what was answered. `answer(handler)`, when given, may
    answer a request itself (and return True), for a server that misbehaves."""

    def __init__(self, folder, answer=None):
        self.requests = []
        self.answers = []
        requests, answers = self.requests, self.answers

        class Handler(serve.SiteHandler):
            def log_message(self, *args):
                pass

            def log_request(self, code="-", size="-"):
                answers.append((self.path, int(code) if str(code).isdigit() else code))

            def do_GET(self):
                requests.append(self.path)
                if answer and answer(self):
                    return
                super().do_GET()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                     serve.handler_for(folder, Handler))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path="index.html"):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """A private headless Chromium; `page()` opens a DevTools session on its first tab. Its own
    output goes to a log beside its profile, whose last lines say why when it does not start or
    ends while a test drives it."""

    def __init__(self, width=528, height=582, extra=()):
        self.profile = tempfile.mkdtemp(prefix="cipherdisk-chromium-")
        args = [CHROMIUM, "--headless=new", *SANDBOX, "--disable-gpu",
                "--force-color-profile=srgb", "--hide-scrollbars", "--no-first-run",
                "--no-default-browser-check", "--disable-extensions",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--remote-debugging-port=0", "--remote-allow-origins=*",
                "--user-data-dir=" + os.path.join(self.profile, "profile"),
                "--window-size=%d,%d" % (width, height)]
        args += list(extra) + ["about:blank"]
        self.log = os.path.join(self.profile, "chromium.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=subprocess.STDOUT)
        port_file = os.path.join(self.profile, "profile", "DevToolsActivePort")
        deadline = time.time() + 60
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                why = self.why("ended before it opened its DevTools endpoint")
                self.close()
                raise RuntimeError(why)
            if time.time() > deadline:
                why = self.why("did not open its DevTools endpoint within 60 s")
                self.close()
                raise RuntimeError(why)
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline())

    def why(self, what):
        """A sentence for what went wrong with the browser, with its own last lines; where it
        could not make its sandbox, that alone, with the fix."""
        try:
            with open(self.log, "rb") as f:
                lines = f.read().decode("utf-8", "replace").splitlines()
        except OSError:
            lines = []
        if any("No usable sandbox" in line for line in lines):
            return ("chromium cannot start its sandbox here (no user namespaces, as in a chroot "
                    "or many containers): install the chromium-sandbox package, as "
                    "scripts/setup-web.sh does where it finds this")
        code = self.process.poll()
        ending = ("" if code is None else " (killed by signal %d)" % -code if code < 0
                  else " (exit code %d)" % code)
        tail = [line for line in lines if line.strip()][-8:]
        return "chromium %s%s; its last lines:%s" % (
            what, ending, "".join("\n    " + line for line in tail) or " none")

    def dead(self):
        """Why the browser is gone, or None while it runs."""
        if self.process.poll() is None:
            return None
        return self.why("ended while the test drove it")

    def page(self):
        deadline = time.time() + 30
        while True:
            if self.dead():
                raise RuntimeError(self.dead())
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as r:
                targets = [t for t in json.load(r) if t.get("type") == "page"]
            if targets:
                return Session(targets[0]["webSocketDebuggerUrl"], self)
            if time.time() > deadline:
                raise RuntimeError("chromium has no page")
            time.sleep(0.1)

    def pid(self):
        return self.process.pid

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Session:
    """One DevTools session on a page: commands, and the events that came meanwhile."""

    def __init__(self, url, browser=None):
        # The browser, whose end makes every wait fail at once with its reason.
        self.browser = browser
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Network.enable")
        self.send("Emulation.setFocusEmulationEnabled", enabled=True)

    def send(self, method, **params):
        self.next_id += 1
        try:
            self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
            while True:
                message = json.loads(self.ws.recv())
                if message.get("id") == self.next_id:
                    break
                if "method" in message:
                    self.events.append(message)
        except (websocket.WebSocketException, OSError):
            self.raise_if_dead()
            raise
        if "error" in message:
            raise RuntimeError("%s: %s" % (method, message["error"]))
        return message.get("result", {})

    def raise_if_dead(self):
        """Raises the browser's reason where it has ended: a test then fails at once with it
        instead of waiting out its time."""
        why = self.browser.dead() if self.browser else None
        if why:
            raise RuntimeError(why)

    def evaluate(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("page: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def console(self):
        """The page's console messages so far, as text."""
        lines = []
        for event in self.events:
            if event["method"] == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", "")))
                                      for a in event["params"]["args"]))
            elif event["method"] == "Runtime.exceptionThrown":
                lines.append("exception: %s" % event["params"]["exceptionDetails"])
        return lines

    def viewport(self, width, height, scale=1):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)

    def open(self, url):
        self.send("Page.navigate", url=url)

    def wait_for(self, expression, timeout=60):
        deadline = time.time() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                # The document is being replaced, unless the browser has gone.
                self.raise_if_dead()
                value = None
            if value:
                return value
            if time.time() > deadline:
                raise RuntimeError("timed out waiting for %s; console: %s"
                                   % (expression, self.console()))
            time.sleep(0.02)

    def wait_idle(self):
        """Waits until the program has taken every input and painted what it marked, and the
        browser has shown a frame since."""
        self.wait_for("document.documentElement.dataset.ready === '1' && "
                      "document.documentElement.dataset.busy === '0'")
        self.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))",
                      await_promise=True)

    KEYS = {"Left": ("ArrowLeft", 37), "Right": ("ArrowRight", 39), "Up": ("ArrowUp", 38),
            "Down": ("ArrowDown", 40), "PageUp": ("PageUp", 33), "PageDown": ("PageDown", 34),
            "Home": ("Home", 36), "End": ("End", 35), "Tab": ("Tab", 9)}

    def key(self, name, shift=False):
        key, code = self.KEYS[name]
        modifiers = 8 if shift else 0
        for kind in ("rawKeyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", type=kind, key=key, code=key,
                      windowsVirtualKeyCode=code, nativeVirtualKeyCode=code, modifiers=modifiers)

    def type_text(self, text):
        self.send("Input.insertText", text=text)

    def mouse(self, kind, x, y, buttons=0):
        params = dict(type=kind, x=x, y=y, button="left" if kind != "mouseMoved" or buttons else
                      "none", buttons=buttons)
        if kind in ("mousePressed", "mouseReleased"):
            params["clickCount"] = 1
        self.send("Input.dispatchMouseEvent", **params)

    def click(self, x, y):
        self.mouse("mousePressed", x, y, 1)
        self.mouse("mouseReleased", x, y, 0)

    def wheel(self, x, y, delta_y):
        self.send("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0,
                  deltaY=delta_y)

    def screenshot(self):
        """The page as shown: width, height and RGB bytes, in device pixels."""
        data = self.send("Page.captureScreenshot", format="png")["data"]
        return read_png(base64.b64decode(data))

    def close(self):
        self.ws.close()


def read_png(data):
    """Width, height and RGB bytes of a PNG, decoded by ImageMagick."""
    ppm = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=data,
                         capture_output=True, check=True).stdout
    return composite.read_pnm(ppm)
