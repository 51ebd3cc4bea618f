#!/usr/bin/python3
"""What the set-up's fetch of the pinned npm packages (fetch_locked.py) does with a registry that
serves the pinned tarball, another one, or nothing, and what its check at test time says about
what it finds: a package of a lock served from 127.0.0.1, made here."""
import base64
import hashlib
import http.server
import io
import json
import os
import subprocess
import sys
import tarfile
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
FETCH = os.path.join(HERE, "fetch_locked.py")


def tarball(text):
    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode="w:gz") as archive:
        for name, content in (("package/package.json", b'{"name": "judge"}'),
                              ("package/judge.js", text)):
            info = tarfile.TarInfo(name)
            info.size = len(content)
            archive.addfile(info, io.BytesIO(content))
    return data.getvalue()


PINNED = tarball(b"judge();")
OTHER = tarball(b"another();")


def lock_folder(root):
    folder = os.path.join(root, "lock")
    os.makedirs(folder)
    integrity = "sha512-" + base64.b64encode(hashlib.sha512(PINNED).digest()).decode()
    with open(os.path.join(folder, "package-lock.json"), "w") as f:
        json.dump({"lockfileVersion": 3, "packages": {
            "": {"dependencies": {"judge": "1.0.0"}},
            "node_modules/judge": {"version": "1.0.0", "integrity": integrity}}}, f)
    return folder


def registry(body):
    """A registry on 127.0.0.1 that answers every request with body (None: 404)."""
    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            if body is None:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def run(*args, address=None):
    env = dict(os.environ)
    env.pop("NODE_EXTRA_CA_CERTS", None)
    if address:
        env["npm_config_registry"] = address
    done = subprocess.run([sys.executable, FETCH, *args], capture_output=True, text=True,
                          env=env, timeout=120)
    return done.returncode, done.stdout + done.stderr


def fetch_from(body, folder, dest):
    """The set-up's fetch from a registry serving body."""
    server = registry(body)
    try:
        return run(folder, dest, address="http://127.0.0.1:%d/" % server.server_address[1])
    finally:
        server.shutdown()
        server.server_close()


failures = []


def expect(what, result, code, words):
    status, output = result
    ok = status == code and all(w in output for w in words)
    print("%s: %s: exit %d: %s" % ("ok" if ok else "FAIL", what, status, output.strip()))
    if not ok:
        failures.append(what)


with tempfile.TemporaryDirectory() as root:
    folder = lock_folder(root)
    dest = os.path.join(root, "dest")
    expect("the check before the set-up", run("--check", folder, dest), 1,
           ["judge 1.0.0 is not set up", "bash scripts/setup-web.sh"])

    expect("a registry serving another tarball", fetch_from(OTHER, folder, dest), 1,
           ["is not the tarball the lock pins"])
    expect("the check after that fetch failed", run("--check", folder, dest), 1,
           ["is not set up"])

    gone = registry(None)
    port = gone.server_address[1]
    gone.shutdown()
    gone.server_close()
    expect("no registry", run(folder, dest, address="http://127.0.0.1:%d/" % port), 1,
           ["could not fetch", "the tests then need no network"])

    expect("the pinned tarball", fetch_from(PINNED, folder, dest), 0, ["judge 1.0.0 from"])
    with open(os.path.join(dest, "node_modules", "judge", "judge.js"), "rb") as f:
        if f.read() != b"judge();":
            failures.append("the unpacked package is not the tarball's")
    expect("the check after the set-up, with no registry", run("--check", folder, dest), 0,
           ["judge 1.0.0 is set up"])
    expect("the set-up again, with no registry: nothing to fetch",
           run(folder, dest, address="http://127.0.0.1:%d/" % port), 0, [])

    kept = os.path.join(dest, "tarballs", "judge-1.0.0.tgz")
    with open(kept, "wb") as f:
        f.write(OTHER)
    expect("the check of a kept tarball that changed", run("--check", folder, dest), 1,
           ["is not the one the lock pins"])

    with open(os.path.join(folder, "package-lock.json"), "a") as f:
        f.write("\n")
    expect("the check against a changed lock", run("--check", folder, dest), 1,
           ["an earlier package-lock.json"])

if failures:
    sys.exit("FAIL: " + "; ".join(failures))
print("ok: the pinned tarball only is set up, and the check says how to set it up")
