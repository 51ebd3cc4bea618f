#!/usr/bin/env python3
"""serve.py SITE [PORT]

The page's own server: serves the site folder on 127.0.0.1 (PORT, 8000 by default) with the
types the browser needs (application/wasm, text/javascript, font/woff2) and headers for caching:
a file named by its content's hash (name.0123456789.ext) never changes, so a browser may keep it
for good; index.html, which names them, is checked again at every visit. Every file carries a
Last-Modified and an ETag, and a request that names the copy it holds is answered 304, without
the body.

It serves the site and nothing else: only regular files whose real path lies inside the folder
(a path that leads out of it, also through a symbolic link, and a folder without index.html are
404; no folder is listed), and a path that cannot name a file (a NUL, a broken escape) is 400.
A client has a few seconds to send a request's line and headers, a connection that takes nothing
for longer is closed, and a bounded number of connections is served at once: the others wait in
the listening queue, so a host that is sent half-requests keeps its threads.
"""
import email.utils
import functools
import http
import http.server
import os
import re
import stat
import sys
import threading
import time
import urllib.parse

HASHED = re.compile(r"\.[0-9a-f]{10}\.")
# One entity tag of a list (RFC 9110, 8.8.3, and 5.6.1's empty elements): an optional weakness
# mark, then a quoted string that may itself hold commas.
ENTITY_TAG = re.compile(r'(?:\s*,)*\s*(W/)?("[\x21\x23-\x7e\x80-\xff]*")\s*(?:,\s*)*(?:,|$)')


def entity_tags(field):
    """The entity tags of an If-Match or If-None-Match field as (weak, tag) pairs: "*" for a
    field that is "*", None for one that is not a list of tags."""
    field = field.strip()
    if field == "*":
        return "*"
    tags, at = [], 0
    while at < len(field):
        match = ENTITY_TAG.match(field, at)
        if not match or match.end() == at:
            return None
        tags.append((bool(match.group(1)), match.group(2)))
        at = match.end()
    return tags or None


class HeaderDeadline:
    """The connection's reads of one request's line and headers, all within one time limit: a
    client that sends them a byte at a time cannot hold the connection beyond it."""

    def __init__(self, rfile, connection, seconds):
        self.rfile = rfile
        self.connection = connection
        self.at = time.monotonic() + seconds

    def readline(self, limit=-1):
        left = self.at - time.monotonic()
        if left <= 0:
            raise TimeoutError("the request's headers took too long")
        self.connection.settimeout(left)
        return self.rfile.readline(limit)


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{
        ".wasm": "application/wasm", ".js": "text/javascript", ".css": "text/css",
        ".gz": "application/gzip", ".woff2": "font/woff2", ".png": "image/png",
        ".html": "text/html; charset=utf-8"})
    # Seconds for a request's line and headers, counted from when the server waits for them
    # (also on a kept-alive connection between requests).
    header_seconds = 10
    # Seconds a connection may take nothing of an answer being sent.
    timeout = 30

    def handle_one_request(self):
        if not hasattr(self, "body_rfile"):
            self.body_rfile = self.rfile
        self.rfile = HeaderDeadline(self.body_rfile, self.connection, self.header_seconds)
        try:
            super().handle_one_request()
        finally:
            self.rfile = self.body_rfile
            self.connection.settimeout(self.timeout)

    def parse_request(self):
        try:
            return super().parse_request()
        finally:
            self.rfile = self.body_rfile
            self.connection.settimeout(self.timeout)

    def cache_control(self, path):
        if HASHED.search(os.path.basename(path)):
            return "public, max-age=31536000, immutable"
        return "no-cache"

    def site_path(self):
        """The real path of the file the request names, None for a folder that lacks its
        trailing slash; raises LookupError for what is not the site's (404), ValueError for a
        path that names no file (400)."""
        target = urllib.parse.urlsplit(self.path).path
        if not target.startswith("/"):
            raise ValueError("the path does not start with /")
        raw = target.encode("latin-1", "replace")
        name = urllib.parse.unquote_to_bytes(raw)
        if b"%" in re.sub(rb"%[0-9A-Fa-f]{2}", b"", raw):
            raise ValueError("the path has a broken escape")
        if any(b < 0x20 or b == 0x7f for b in name):
            raise ValueError("the path holds a control character")
        try:
            parts = name.decode("utf-8").split("/")
        except UnicodeDecodeError:
            raise ValueError("the path is not UTF-8") from None
        root = os.path.realpath(self.directory)
        path = os.path.realpath(os.path.join(root, *[p for p in parts if p not in ("", ".")]))
        if os.path.commonpath([root, path]) != root:
            raise LookupError("outside the site")
        if os.path.isdir(path):
            index = os.path.realpath(os.path.join(path, "index.html"))
            if os.path.commonpath([root, index]) != root or not os.path.isfile(index):
                raise LookupError("a folder without its page")
            return index if target.endswith("/") else None
        if target.endswith("/"):
            raise LookupError("a file named as a folder")
        return path

    def send_head(self):
        try:
            path = self.site_path()
        except ValueError:
            self.send_error(http.HTTPStatus.BAD_REQUEST, "Bad path")
            return None
        except LookupError:
            self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
            return None
        if path is None:
            target = urllib.parse.urlsplit(self.path)
            self.send_response(http.HTTPStatus.MOVED_PERMANENTLY)
            self.send_header("Location", urllib.parse.urlunsplit(
                ("", "", target.path + "/", target.query, target.fragment)))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        try:
            # The real path's last part is no link; should it become one meanwhile, or a pipe
            # or a device, the file is not the site's and nothing waits on it.
            file = open(path, "rb", opener=lambda p, flags: os.open(
                p, flags | os.O_NOFOLLOW | os.O_NONBLOCK))
        except OSError:
            self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
            return None
        try:
            status = os.fstat(file.fileno())
            if not stat.S_ISREG(status.st_mode):
                raise LookupError("not a regular file")
            answer = self.precondition(status)
            if answer == http.HTTPStatus.PRECONDITION_FAILED:
                self.send_error(answer)
                file.close()
                return None
            self.send_response(answer)
            if answer == http.HTTPStatus.OK:
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Length", str(status.st_size))
                self.send_header("Last-Modified", self.date_time_string(status.st_mtime))
            self.send_header("ETag", self.entity_tag(status))
            self.send_header("Cache-Control", self.cache_control(path))
            self.end_headers()
            if answer == http.HTTPStatus.OK:
                return file
        except LookupError:
            self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
        except BaseException:
            file.close()
            raise
        file.close()
        return None

    @staticmethod
    def entity_tag(status):
        return '"%x-%x"' % (status.st_mtime_ns, status.st_size)

    def precondition(self, status):
        """The answer that the request's conditions give for the file (RFC 9110, 13.2.2): 200,
        304 (the client holds this copy) or 412 (it asked for another)."""
        tag = self.entity_tag(status)
        modified = int(status.st_mtime)

        def date(name):
            try:
                when = email.utils.parsedate_to_datetime(self.headers[name])
            except (TypeError, ValueError, IndexError):
                return None
            return when.timestamp() if when.tzinfo else None

        if "If-Match" in self.headers:
            # Strong comparison: a weak tag never matches.
            tags = entity_tags(self.headers["If-Match"])
            if tags != "*" and (False, tag) not in (tags or []):
                return http.HTTPStatus.PRECONDITION_FAILED
        elif "If-Unmodified-Since" in self.headers:
            since = date("If-Unmodified-Since")
            if since is not None and modified > since:
                return http.HTTPStatus.PRECONDITION_FAILED
        if "If-None-Match" in self.headers:
            # Weak comparison: W/"x" names the same copy as "x".
            tags = entity_tags(self.headers["If-None-Match"])
            if tags == "*" or tag in [t for _, t in tags or []]:
                return http.HTTPStatus.NOT_MODIFIED
        elif "If-Modified-Since" in self.headers:
            since = date("If-Modified-Since")
            if since is not None and modified <= since:
                return http.HTTPStatus.NOT_MODIFIED
        return http.HTTPStatus.OK


class SiteServer(http.server.ThreadingHTTPServer):
    """Serves at most `connections` connections at once, a thread each; further ones wait in
    the listening queue until one ends."""

    def __init__(self, address, handler, connections=32):
        self.slots = threading.BoundedSemaphore(connections)
        super().__init__(address, handler)

    def process_request(self, request, client_address):
        self.slots.acquire()
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def handler_for(folder, base=SiteHandler):
    return functools.partial(base, directory=folder)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    server = SiteServer(("127.0.0.1", port), handler_for(sys.argv[1]))
    print("Cipher Disk: http://127.0.0.1:%d/ (Ctrl+C stops the server)" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
