"""What Orca speaks, read from its debug log while a test drives the program.

The log (screen_reader_session.sh writes it through a terminal, so that it comes line by line)
holds every utterance as a "SPEECH OUTPUT" line: that is what the user hears, whatever the speech
server does with it. A move is one action of the test; what Orca spoke for it is everything from
the action until the words it should say have come and a moment more has passed without another
utterance, so that a second saying of the same words is caught too.
"""
import os
import re
import subprocess
import sys
import time

_LINE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:\[?\{.*)?$")
# Orca's own echo of the keys the test presses, not words of the program.
_KEY_ECHO = {"page down", "page up", "tab", "shift tab", "left", "right", "home", "end"}
# Generous, for a machine busy with other suites: only a move that never says its words fails.
_PATIENCE = 60.0
# How long no further utterance must follow the expected words before a move counts as ended.
_QUIET = 2.0


def normalize(text):
    return text.strip().rstrip(".").strip()


class Speech:
    def __init__(self, log):
        self.log = log
        self.failures = []

    def all(self):
        try:
            with open(self.log, "rb") as f:
                lines = f.read().decode("utf-8", "replace").splitlines()
        except FileNotFoundError:
            return []
        heard = []
        for line in lines:
            match = _LINE.search(line.rstrip("\r"))
            if match:
                words = normalize(match.group(1))
                if words and words.lower() not in _KEY_ECHO:
                    heard.append(words)
        return heard

    def wait_for(self, start, done):
        """The utterances after the first `start`, once done(them) holds and nothing more came."""
        deadline = time.monotonic() + _PATIENCE
        while True:
            heard = self.all()[start:]
            if done(heard):
                break
            if time.monotonic() > deadline:
                return heard
            time.sleep(0.1)
        while True:
            time.sleep(_QUIET)
            later = self.all()[start:]
            if len(later) == len(heard):
                return heard
            heard = later

    def move(self, what, action, expected):
        """Runs the action and checks that Orca spoke exactly the expected utterances for it."""
        start = len(self.all())
        action()
        heard = self.wait_for(start, lambda h: len(h) >= len(expected) and
                              h[len(expected) - 1:len(expected)] == expected[-1:])
        verdict = "ok" if heard == expected else "FAIL"
        print("%s: %s: heard %r" % (verdict, what, heard))
        if heard != expected:
            self.failures.append("%s: heard %r, expected %r" % (what, heard, expected))
        return heard


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def key(name):
    # The test's own modifiers never reach the program, and Orca's keys are never held.
    return lambda: xdotool("key", "--clearmodifiers", name)


def finish(speech):
    if speech.failures:
        for failure in speech.failures:
            print("FAIL: " + failure, file=sys.stderr)
        sys.exit(1)
