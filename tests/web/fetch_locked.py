#!/usr/bin/python3
"""fetch_locked.py FOLDER DEST

Installs the packages that FOLDER's package-lock.json pins into DEST/node_modules, each the npm
registry's own tarball of the pinned version, checked against the hash the lock records, without
npm: the suite's judges are single packages with no dependencies and no install scripts, and
npm would bring in hundreds of Debian packages for them. A second run with the same lock does
nothing. The registry is $npm_config_registry where it is set, else npm's own; the certificate
authorities are the system's and those $NODE_EXTRA_CA_CERTS names for npm, where a network
reaches the registry through a proxy of its own.
"""
import base64
import hashlib
import io
import json
import os
import shutil
import ssl
import sys
import tarfile
import urllib.request

REGISTRY = os.environ.get("npm_config_registry") or "https://registry.npmjs.org/"


def fail(message):
    sys.exit("fetch_locked: " + message)


def pinned(lock):
    """(name, version, integrity) of each package the lock pins."""
    packages = []
    for path, entry in lock.get("packages", {}).items():
        if not path:
            continue
        name = path[len("node_modules/"):] if path.startswith("node_modules/") else ""
        if not name or "/node_modules/" in name:
            fail("%s: only packages at the top of node_modules can be fetched" % path)
        if entry.get("dependencies") or entry.get("hasInstallScript"):
            fail("%s has dependencies or an install script: install it with npm" % name)
        if "version" not in entry or "integrity" not in entry:
            fail("%s: the lock records no version or no hash" % name)
        packages.append((name, entry["version"], entry["integrity"]))
    return packages


def verified(data, integrity):
    """Whether the bytes have one of the lock's hashes (Subresource Integrity form)."""
    for item in integrity.split():
        algorithm, _, digest = item.partition("-")
        if algorithm in ("sha512", "sha384", "sha256"):
            if base64.b64encode(hashlib.new(algorithm, data).digest()).decode() == digest:
                return True
    return False


def unpack(data, target):
    """The tarball's package/ folder as `target`, refusing any member that would leave it."""
    os.makedirs(target)
    with tarfile.open(fileobj=io.BytesIO(data), mode="r:gz") as archive:
        for member in archive.getmembers():
            parts = member.name.split("/", 1)
            if len(parts) < 2 or not parts[1]:
                continue
            relative = os.path.normpath(parts[1])
            if relative.startswith("..") or os.path.isabs(relative):
                fail("the tarball holds %s, outside its package" % member.name)
            destination = os.path.join(target, relative)
            if member.isdir():
                os.makedirs(destination, exist_ok=True)
            elif member.isfile():
                os.makedirs(os.path.dirname(destination), exist_ok=True)
                with archive.extractfile(member) as source, open(destination, "wb") as out:
                    shutil.copyfileobj(source, out)
                os.chmod(destination, 0o755 if member.mode & 0o111 else 0o644)


def main(folder, dest):
    with open(os.path.join(folder, "package-lock.json"), "rb") as text:
        lock_bytes = text.read()
    stamp = os.path.join(dest, ".installed")
    lock_hash = hashlib.sha256(lock_bytes).hexdigest()
    if os.path.isfile(stamp) and open(stamp).read().strip() == lock_hash:
        return 0
    modules = os.path.join(dest, "node_modules")
    shutil.rmtree(modules, ignore_errors=True)
    if os.path.exists(stamp):
        os.remove(stamp)
    context = ssl.create_default_context()
    extra = os.environ.get("NODE_EXTRA_CA_CERTS")
    if extra and os.path.isfile(extra):
        context.load_verify_locations(cafile=extra)
    for name, version, integrity in pinned(json.loads(lock_bytes)):
        base = name.rsplit("/", 1)[-1]
        address = "%s/%s/-/%s-%s.tgz" % (REGISTRY.rstrip("/"), name, base, version)
        try:
            with urllib.request.urlopen(address, timeout=120, context=context) as response:
                data = response.read()
        except OSError as error:
            fail("could not fetch %s: %s" % (address, error))
        if not verified(data, integrity):
            fail("%s is not the tarball the lock pins (its hash differs)" % address)
        unpack(data, os.path.join(modules, name))
        print("fetch_locked: %s %s from %s" % (name, version, address))
    with open(stamp, "w") as out:
        out.write(lock_hash + "\n")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: fetch_locked.py FOLDER DEST")
    sys.exit(main(sys.argv[1], sys.argv[2]))
