#!/usr/bin/python3
"""layers.py SOURCE_DIR BUILD_DIR

The layers keep their direction, as layers.txt beside this script says folder by folder: what a
folder's files may include of the project's other folders, and whose toolkit or system headers.
A folder without a toolkit is compiled with no include path outside the project either, so a
wrong-way include does not even compile.
"""
import json
import os
import re
import shlex
import sys

# The project's own folders, as an include names them.
PROJECT = re.compile(r"^(app|unit1|platform|tests|tools|fuzz|bench)/")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^>"]+)[>"]')
PAGE_CALL = re.compile(r"\bweb_[a-z_]+\(")


def read_table(path):
    """layers.txt: each toolkit's header pattern, and each folder's row: (folder, its toolkits,
    the folders it may include)."""
    headers, rows = {}, []
    with open(path, encoding="utf-8") as table:
        for line in table:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "headers":
                headers[words[1]] = words[2]
                continue
            kits = [kit for kit in words[1].split(",") if kit != "-"] if len(words) > 1 else []
            rows.append((words[0], kits, [words[0]] + words[2:]))
    return headers, rows


def sources(folder):
    """The C++ files under a folder, each with its path from the folder's root."""
    for parent, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(parent, name)


def include_paths(command):
    """The paths a compile command adds with -I or -isystem."""
    words = shlex.split(command)
    for at, word in enumerate(words):
        if word in ("-I", "-isystem") and at + 1 < len(words):
            yield words[at + 1]
        elif word.startswith("-I") and len(word) > 2:
            yield word[2:]
        elif word.startswith("-isystem") and len(word) > len("-isystem"):
            yield word[len("-isystem"):]


def main(src, build):
    src = os.path.abspath(src)
    build = os.path.abspath(build)
    here = os.path.dirname(os.path.abspath(__file__))
    headers, rows = read_table(os.path.join(here, "layers.txt"))
    folders = [folder for folder, _, _ in rows]
    failures = ["layers.txt gives %s the toolkit %s, which has no headers row" % (folder, kit)
                for folder, kits, _ in rows for kit in kits if kit not in headers]
    if failures:
        for failure in failures:
            print("FAIL: " + failure)
        return 1
    any_toolkit = re.compile("^(%s)" % "|".join(headers.values()))

    for folder, kits, allowed in rows:
        root = os.path.join(src, folder)
        if not os.path.isdir(root):
            failures.append("layers.txt names %s, which is missing" % folder)
            continue
        mine = re.compile("^(%s)" % "|".join(headers[kit] for kit in kits)) if kits else None
        for file in sources(root):
            sub = os.path.relpath(file, src)
            # A file of a folder below that has its own row is that row's.
            if any(other != folder and other.startswith(folder + "/")
                   and sub.startswith(other + "/") for other in folders):
                continue
            with open(file, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    found = INCLUDE.match(line)
                    if not found:
                        continue
                    name = found.group(1)
                    if PROJECT.match(name):
                        if not any(name.startswith(prefix + "/") for prefix in allowed):
                            failures.append("%s:%d includes %s, which %s may not"
                                            % (sub, number, name, folder))
                    elif any_toolkit.match(name) and not (mine and mine.match(name)):
                        failures.append("%s:%d includes %s, a header of a toolkit or system %s "
                                        "may not use" % (sub, number, name, folder))

    # The page is called only from the web back end: nothing else declares or calls its
    # functions.
    for folder, kits, _ in rows:
        if "web" in kits:
            continue
        for file in sources(os.path.join(src, folder)):
            with open(file, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    if PAGE_CALL.search(line):
                        failures.append("the page is called from outside the web back end: "
                                        "%s:%d: %s" % (os.path.relpath(file, src), number,
                                                       line.strip()))

    # The compile commands of the folders without a toolkit carry no include path outside the
    # project's source and build trees: no toolkit's, whichever it is.
    commands = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(commands):
        print("FAIL: %s is missing" % commands)
        return 1
    with open(commands, encoding="utf-8") as listing:
        entries = json.load(listing)
    neutral = [folder for folder, kits, _ in rows if not kits]
    checked = 0
    for entry in entries:
        file = entry["file"]
        if not any(file.startswith(os.path.join(src, folder) + "/") for folder in neutral):
            continue
        checked += 1
        command = entry.get("command") or shlex.join(entry.get("arguments", []))
        for path in include_paths(command):
            inside = any(path == tree or path.startswith(tree + "/") for tree in (src, build))
            if not inside:
                failures.append("%s is compiled with the include path %s" % (file, path))
    if not checked:
        failures.append("no neutral source found among the compile commands")

    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("ok: every folder includes only what layers.txt allows it; the neutral ones see no "
          "outside path")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: layers.py SOURCE_DIR BUILD_DIR")
    sys.exit(main(sys.argv[1], sys.argv[2]))
