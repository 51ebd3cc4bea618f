#!/usr/bin/env python3
"""run_module.py MODULE.js [ARGUMENTS...]

Runs a test module of the browser build (a GoogleTest program built with Emscripten) in a page of
headless Chromium served from 127.0.0.1, prints what it writes to the console and exits with its
exit code.
"""
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

RUNNER_HTML = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>test</title>
<script src="runner.js"></script></head><body></body></html>
"""
RUNNER_JS = """'use strict';
var Module = {
    arguments: %s,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.log(text); },
    onExit: function(code) { document.documentElement.dataset.exitCode = String(code); },
    onAbort: function(what) { document.documentElement.dataset.exitCode = 'abort'; },
};
document.addEventListener('DOMContentLoaded', function() {
    var script = document.createElement('script');
    script.src = %s;
    document.head.appendChild(script);
});
"""


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    module = os.path.abspath(sys.argv[1])
    name = os.path.basename(module)
    if not os.path.isfile(module) or not os.path.isfile(module[:-3] + ".wasm"):
        sys.exit("run_module.py: %s or its .wasm is missing" % module)
    with tempfile.TemporaryDirectory() as folder:
        # Copies: the page's server serves no link that leads out of its folder.
        shutil.copy(module, os.path.join(folder, name))
        wasm = module[:-3] + ".wasm"
        shutil.copy(wasm, os.path.join(folder, os.path.basename(wasm)))
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(RUNNER_HTML)
        with open(os.path.join(folder, "runner.js"), "w") as f:
            f.write(RUNNER_JS % (json.dumps(sys.argv[2:]), json.dumps(name)))
        server = browser.Server(folder)
        chromium = browser.Browser()
        try:
            page = chromium.page()
            page.open(server.url())
            code = page.wait_for("document.documentElement.dataset.exitCode", timeout=150)
            for line in page.console():
                print(line)
        finally:
            chromium.close()
            server.close()
    print("%s exited with %s" % (name, code))
    sys.exit(0 if code == "0" else 1)


main()
