#!/usr/bin/env python3
"""serve.py SITE [PORT]

The page's own server: serves the site folder on 127.0.0.1 (PORT, 8000 by default) with the
types the browser needs (application/wasm, text/javascript, font/woff2) and headers for caching:
a file named by its content's hash (name.0123456789.ext) never changes, so a browser may keep it
for good; index.html, which names them, is checked again at every visit. Every file carries a
Last-Modified and an ETag, and a request that names the copy it holds is answered 304, without
the body.
"""
import email.utils
import functools
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{10}\.")


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{
        ".wasm": "application/wasm", ".js": "text/javascript", ".css": "text/css",
        ".gz": "application/gzip", ".woff2": "font/woff2", ".png": "image/png",
        ".html": "text/html; charset=utf-8"})

    def cache_control(self, path):
        if HASHED.search(os.path.basename(path)):
            return "public, max-age=31536000, immutable"
        return "no-cache"

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        try:
            stat = os.stat(path)
        except OSError:
            return super().send_head()
        tag = '"%x-%x"' % (stat.st_mtime_ns, stat.st_size)
        self.cache_headers = {"Cache-Control": self.cache_control(path), "ETag": tag}
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(http.HTTPStatus.NOT_MODIFIED)
            self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
            self.end_headers()
            return None
        return super().send_head()

    def end_headers(self):
        for name, value in getattr(self, "cache_headers", {}).items():
            self.send_header(name, value)
        self.cache_headers = {}
        super().end_headers()


def handler_for(folder, base=SiteHandler):
    return functools.partial(base, directory=folder)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler_for(sys.argv[1]))
    print("Cipher Disk: http://127.0.0.1:%d/ (Ctrl+C stops the server)" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
