#!/usr/bin/python3
"""fetch_locked.py FOLDER DEST
fetch_locked.py --check FOLDER DEST

Installs the packages that FOLDER's package-lock.json pins into DEST/node_modules, each the npm
registry's own tarball of the pinned version, checked against the hash the lock records, without
npm: the suite's judges are single packages with no dependencies and no install scripts, and
npm would bring in hundreds of Debian packages for them. The set-up runs it, so that the tests
need no network; a second run with the same lock does nothing. The registry is
$npm_config_registry where it is set, else npm's own; the certificate authorities are the
system's and those $NODE_EXTRA_CA_CERTS names for npm, where a network reaches the registry
through a proxy of its own.

With --check it fetches nothing: it checks that DEST holds what the lock pins, each tarball
kept beside its unpacked package still of the lock's hash, and says how to set it up where not.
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


def tarball(dest, name, version):
    return os.path.join(dest, "tarballs", "%s-%s.tgz" % (name.replace("/", "-"), version))


def check(packages, dest, stamp, lock_hash):
    """Fails with the way to set it up unless DEST holds what the lock pins, as fetched."""
    setup = ("; the set-up fetches it: run bash scripts/setup-web.sh (or PRESET=web bash "
             "scripts/test.sh, which runs it)")
    if not os.path.isfile(stamp):
        fail("%s is not set up in %s%s" % (", ".join("%s %s" % p[:2] for p in packages), dest,
                                           setup))
    if open(stamp).read().strip() != lock_hash:
        fail("%s holds what an earlier package-lock.json pinned%s" % (dest, setup))
    for name, version, integrity in packages:
        try:
            with open(tarball(dest, name, version), "rb") as f:
                data = f.read()
        except OSError as error:
            fail("%s %s: its tarball is missing (%s)%s" % (name, version, error, setup))
        if not verified(data, integrity):
            fail("%s %s: its tarball in %s is not the one the lock pins (its hash differs)%s"
                 % (name, version, dest, setup))
        if not os.path.isfile(os.path.join(dest, "node_modules", name, "package.json")):
            fail("%s %s is not unpacked in %s%s" % (name, version, dest, setup))
        print("fetch_locked: %s %s is set up in %s, of the lock's hash" % (name, version, dest))
    return 0


def fetch(address, context):
    """The bytes at the address, or a failure that says what to do."""
    try:
        with urllib.request.urlopen(address, timeout=120, context=context) as response:
            return response.read()
    except OSError as error:
        reason = getattr(error, "reason", error)
        if isinstance(reason, ssl.SSLCertVerificationError):
            fail("could not fetch %s: its certificate is not one this system trusts (%s), as "
                 "where a network reaches the registry through a proxy that signs with its own "
                 "authority. Give that authority's certificate (a PEM file) in "
                 "NODE_EXTRA_CA_CERTS=/path/to/authority.pem, or add it to the system's store "
                 "(copy it to /usr/local/share/ca-certificates/NAME.crt, then run sudo "
                 "update-ca-certificates), and run the set-up again" % (address, reason))
        fail("could not fetch %s (%s): the set-up fetches it once, and the tests then need no "
             "network; run the set-up again where the registry can be reached (or set "
             "npm_config_registry to a mirror of it)" % (address, reason))


def main(folder, dest, check_only=False):
    with open(os.path.join(folder, "package-lock.json"), "rb") as text:
        lock_bytes = text.read()
    stamp = os.path.join(dest, ".installed")
    lock_hash = hashlib.sha256(lock_bytes).hexdigest()
    packages = pinned(json.loads(lock_bytes))
    if check_only:
        return check(packages, dest, stamp, lock_hash)
    if os.path.isfile(stamp) and open(stamp).read().strip() == lock_hash:
        return 0
    modules = os.path.join(dest, "node_modules")
    shutil.rmtree(modules, ignore_errors=True)
    shutil.rmtree(os.path.join(dest, "tarballs"), ignore_errors=True)
    if os.path.exists(stamp):
        os.remove(stamp)
    context = ssl.create_default_context()
    extra = os.environ.get("NODE_EXTRA_CA_CERTS")
    if extra and os.path.isfile(extra):
        context.load_verify_locations(cafile=extra)
    for name, version, integrity in packages:
        base = name.rsplit("/", 1)[-1]
        address = "%s/%s/-/%s-%s.tgz" % (REGISTRY.rstrip("/"), name, base, version)
        data = fetch(address, context)
        if not verified(data, integrity):
            fail("%s is not the tarball the lock pins (its hash differs)" % address)
        unpack(data, os.path.join(modules, name))
        os.makedirs(os.path.dirname(tarball(dest, name, version)), exist_ok=True)
        with open(tarball(dest, name, version), "wb") as out:
            out.write(data)
        print("fetch_locked: %s %s from %s" % (name, version, address))
    with open(stamp, "w") as out:
        out.write(lock_hash + "\n")
    return 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    only_check = arguments[:1] == ["--check"]
    if only_check:
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.exit("usage: fetch_locked.py [--check] FOLDER DEST")
    sys.exit(main(arguments[0], arguments[1], only_check))
