#!/usr/bin/env python3
"""serve_test.py: the page's own server (platform/web/serve.py) on a small site of its own, with
a file beside the site that it must never serve, links out of the site and into it, a folder
without its page, a pipe: each request of the table and what it must be answered; then a client
that sends its headers a byte at a time, one that sends nothing, and more idle connections than
the server has threads for.
"""
import email.utils
import http.client
import os
import socket
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "platform", "web"))
import serve  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def make_site(work):
    site = os.path.join(work, "site")
    os.makedirs(os.path.join(site, "sub"))
    os.makedirs(os.path.join(site, "empty"))
    files = {"index.html": b"<!DOCTYPE html><title>page</title>\n",
             "cipherdisk.0123456789.js": b"'script';\n",
             "sub/index.html": b"<!DOCTYPE html><title>sub</title>\n"}
    for name, data in files.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    with open(os.path.join(work, "secret.txt"), "wb") as f:
        f.write(b"not the site's\n")
    os.makedirs(os.path.join(work, "outside"))
    with open(os.path.join(work, "outside", "index.html"), "wb") as f:
        f.write(b"not the site's either\n")
    os.symlink(os.path.join(work, "secret.txt"), os.path.join(site, "link-out"))
    os.symlink("../outside", os.path.join(site, "folder-out"))
    os.symlink("../outside/index.html", os.path.join(os.path.join(site, "empty"), "index.html"))
    os.symlink("index.html", os.path.join(site, "link-in.html"))
    os.symlink("/etc/passwd", os.path.join(site, "passwd"))
    os.mkfifo(os.path.join(site, "pipe"))
    return site, files


class Server:
    def __init__(self, site, connections=32, header_seconds=10, handler=serve.SiteHandler):
        class Quiet(handler):
            def log_message(self, *args):
                pass
        Quiet.header_seconds = header_seconds
        self.httpd = serve.SiteServer(("127.0.0.1", 0), serve.handler_for(site, Quiet),
                                      connections)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def get(self, path, headers=(), method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        # http.client would refuse some of the table's paths: the request line is sent as is.
        connection.putrequest(method, path, skip_accept_encoding=True)
        for name, value in headers:
            connection.putheader(name, value)
        connection.endheaders()
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def answer(server, path):
    """The status and body of a request, or the error it met."""
    try:
        response, body = server.get(path)
        return response.status, body
    except (OSError, http.client.HTTPException) as error:
        return repr(error), b""


def connect(port):
    return socket.create_connection(("127.0.0.1", port), timeout=30)


def closed_within(sock, seconds, trickle=None):
    """Whether the server closes the connection within `seconds`, while `trickle` (if given) is
    sent a byte at a time, a byte a quarter second."""
    end = time.monotonic() + seconds
    sock.settimeout(0.25)
    sent = 0
    while time.monotonic() < end:
        try:
            if sock.recv(1024) == b"":
                return True
        except socket.timeout:
            pass
        except ConnectionError:
            return True
        if trickle:
            try:
                sock.send(trickle[sent % len(trickle):sent % len(trickle) + 1])
            except (BrokenPipeError, ConnectionError):
                return True
            sent += 1
    return False


def main():
    with tempfile.TemporaryDirectory() as work:
        site, files = make_site(work)
        server = Server(site)
        try:
            page = os.stat(os.path.join(site, "index.html"))
            tag = serve.SiteHandler.entity_tag(page)
            weak = "W/" + tag
            modified = email.utils.formatdate(page.st_mtime, usegmt=True)
            earlier = email.utils.formatdate(page.st_mtime - 3600, usegmt=True)
            later = email.utils.formatdate(page.st_mtime + 3600, usegmt=True)
            index = files["index.html"]
            # What, the request, its headers, the answer, the body (None: not checked).
            cases = [
                ("the page at the root", "/", [], 200, index),
                ("the page by name", "/index.html", [], 200, index),
                ("a query", "/index.html?v=2", [], 200, index),
                ("a hashed file", "/cipherdisk.0123456789.js", [], 200,
                 files["cipherdisk.0123456789.js"]),
                ("a folder with its page", "/sub/", [], 200, files["sub/index.html"]),
                ("a folder without its slash", "/sub", [], 301, b""),
                ("a folder whose page is a link out", "/empty/", [], 404, None),
                ("the same without its slash", "/empty", [], 404, None),
                ("a missing file", "/nothing.js", [], 404, None),
                ("a file named as a folder", "/index.html/", [], 404, None),
                ("a link out of the site", "/link-out", [], 404, None),
                ("a link to a system file", "/passwd", [], 404, None),
                ("a folder linked from outside", "/folder-out/index.html", [], 404, None),
                ("the same folder's page", "/folder-out/", [], 404, None),
                ("a link inside the site", "/link-in.html", [], 200, index),
                ("a pipe", "/pipe", [], 404, None),
                ("up and out", "/../secret.txt", [], 404, None),
                ("up and out, escaped", "/%2e%2e/secret.txt", [], 404, None),
                ("up from a folder and out", "/sub/../../secret.txt", [], 404, None),
                ("an escaped slash out", "/..%2fsecret.txt", [], 404, None),
                ("a NUL", "/%00", [], 400, None),
                ("a NUL in a name", "/index.html%00.js", [], 400, None),
                ("a line feed", "/index%0a.html", [], 400, None),
                ("a broken escape", "/%zzindex.html", [], 400, None),
                ("a name that is not UTF-8", "/%ff.html", [], 400, None),
                ("no leading slash", "index.html", [], 400, None),
                ("the copy held", "/", [("If-None-Match", tag)], 304, b""),
                ("the copy held, weak", "/", [("If-None-Match", weak)], 304, b""),
                ("any copy held", "/", [("If-None-Match", "*")], 304, b""),
                ("one of a list", "/", [("If-None-Match", '"other", ' + weak)], 304, b""),
                ("one of a list with a comma in a tag", "/",
                 [("If-None-Match", '"a,b", ' + tag)], 304, b""),
                ("another copy", "/", [("If-None-Match", '"other"')], 200, index),
                ("a list of others", "/", [("If-None-Match", '"a", W/"b"')], 200, index),
                ("a tag without quotes", "/", [("If-None-Match", tag.strip('"'))], 200, index),
                ("another copy, although not modified since", "/",
                 [("If-None-Match", '"other"'), ("If-Modified-Since", later)], 200, index),
                ("not modified since", "/", [("If-Modified-Since", modified)], 304, b""),
                ("modified since", "/", [("If-Modified-Since", earlier)], 200, index),
                ("a date that is none", "/", [("If-Modified-Since", "yesterday")], 200, index),
                ("any copy of a missing file", "/nothing.js", [("If-None-Match", "*")], 404,
                 None),
                ("this copy, to change", "/", [("If-Match", tag)], 200, index),
                ("any copy, to change", "/", [("If-Match", "*")], 200, index),
                ("a weak tag, to change", "/", [("If-Match", weak)], 412, None),
                ("another copy, to change", "/", [("If-Match", '"other"')], 412, None),
                ("unmodified since", "/", [("If-Unmodified-Since", later)], 200, index),
                ("modified since, to change", "/", [("If-Unmodified-Since", earlier)], 412,
                 None),
            ]
            for what, path, headers, status, body in cases:
                try:
                    response, got = server.get(path, headers)
                except (OSError, http.client.HTTPException) as error:
                    check(False, "%s (%s): %r" % (what, path, error))
                    continue
                check(response.status == status, "%s (%s): %d, not %d"
                      % (what, path, response.status, status))
                if body is not None:
                    check(got == body, "%s (%s): the body is %r" % (what, path, got[:60]))
                check(b"not the site's" not in got, "%s (%s): served %r" % (what, path, got))
                # A 304 carries what a 200 would for caching.
                if path == "/" and response.status in (200, 304):
                    check(response.getheader("ETag") == tag and
                          response.getheader("Cache-Control") == "no-cache",
                          "%s (%s): ETag %r, Cache-Control %r" % (
                              what, path, response.getheader("ETag"),
                              response.getheader("Cache-Control")))
            response, _ = server.get("/sub")
            check(response.getheader("Location") == "/sub/", "the folder's redirect goes to %r"
                  % response.getheader("Location"))
            response, _ = server.get("/cipherdisk.0123456789.js")
            check(response.getheader("Cache-Control") == "public, max-age=31536000, immutable"
                  and response.getheader("Content-Type") == "text/javascript",
                  "the hashed file is sent as %r, %r" % (response.getheader("Cache-Control"),
                                                         response.getheader("Content-Type")))
            response, got = server.get("/", method="HEAD")
            check(response.status == 200 and got == b"" and
                  response.getheader("Content-Length") == str(len(index)),
                  "HEAD: %d, %r, length %r" % (response.status, got,
                                               response.getheader("Content-Length")))
        finally:
            server.close()

        # A request's line and headers have a time limit of their own, whether they come a byte
        # at a time or not at all; a whole request is still answered after them.
        server = Server(site, header_seconds=1)
        try:
            trickle = connect(server.port)
            trickle.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n")
            check(closed_within(trickle, 20, trickle=b"X-Slow: 1\r\n"),
                  "a request whose headers come a byte at a time holds its connection")
            trickle.close()
            silent = connect(server.port)
            check(closed_within(silent, 20), "a connection that sends nothing is kept")
            silent.close()
            check(answer(server, "/") == (200, index), "after them the page is %r"
                  % (answer(server, "/"),))
        finally:
            server.close()

        # More connections than threads: the server never runs more at once; those beyond wait,
        # and are answered once the idle ones are closed.
        busy = {"now": 0, "most": 0}
        lock = threading.Lock()

        class Counting(serve.SiteHandler):
            def handle(self):
                with lock:
                    busy["now"] += 1
                    busy["most"] = max(busy["most"], busy["now"])
                try:
                    super().handle()
                finally:
                    with lock:
                        busy["now"] -= 1

        server = Server(site, connections=2, header_seconds=1, handler=Counting)
        try:
            idle = [connect(server.port) for _ in range(6)]
            got = answer(server, "/")
            check(got == (200, index), "past idle connections the page is %r" % (got,))
            check(busy["most"] <= 2, "%d connections were served at once, of 2"
                  % busy["most"])
            for sock in idle:
                sock.close()
        finally:
            server.close()

    for failure in failures:
        print("FAIL: %s" % failure)
    if failures:
        sys.exit(1)
    print("ok: the page's server serves the site and nothing else")


main()
