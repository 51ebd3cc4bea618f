#!/usr/bin/python3
# screen_reader.py PID: reads the program of process PID through the accessibility bus as a
# screen reader does, presses keys on its focused slider and checks what a reader would receive:
# the focused object, its value and description, and the change of description that readers
# speak on the focused control.
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

pid = int(sys.argv[1])
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def application():
    for _ in range(200):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.05)
    sys.exit("FAIL: the program is not on the accessibility bus")


def focused(obj):
    if obj.getState().contains(pyatspi.STATE_FOCUSED):
        return obj
    for child in obj:
        found = child and focused(child)
        if found:
            return found
    return None


def spoken(obj):
    return "%s, %s, %g, %s" % (obj.name, obj.getRoleName(), obj.queryValue().currentValue,
                               obj.description)


app = application()
frames = [w for w in app if w.getRole() == pyatspi.ROLE_FRAME]
if len(frames) != 1:
    fail("the window is %s, not one frame" % [w.getRoleName() for w in app])

slider = None
for _ in range(200):
    slider = focused(app)
    if slider is not None:
        break
    time.sleep(0.05)
if slider is None:
    sys.exit("FAIL: nothing has the focus")
opening = spoken(slider)
print("focused: " + opening)
if opening != "Rotation, slider, 25, step 1 of 24, not turned":
    fail("at opening the reader hears '%s'" % opening)

# Each key, the position it leads to and what the slider's description then says.
presses = [
    ("Right", 26, "step 2 of 24, turned 15° clockwise"),
    ("Left", 25, "step 1 of 24, not turned"),
    ("Left", 24, "step 24 of 24, turned 345° clockwise"),
    ("Next", 22, "step 22 of 24, turned 315° clockwise"),
    ("End", 49, "step 1 of 24, not turned"),
    ("Home", 1, "step 1 of 24, not turned"),
    ("Right", 2, "step 2 of 24, turned 15° clockwise"),
]
heard = []
arrived = threading.Condition()


def on_description(event):
    if event.source.getState().contains(pyatspi.STATE_FOCUSED):
        with arrived:
            heard.append(spoken(event.source))
            arrived.notify_all()


def press_keys():
    try:
        for key, position, description in presses:
            expected = "Rotation, slider, %d, %s" % (position, description)
            with arrived:
                count = len(heard)
                subprocess.run(["xdotool", "key", key], check=True)
                # A description that does not change sends nothing: Home after End.
                arrived.wait_for(lambda: len(heard) > count, timeout=10)
                got = heard[-1] if len(heard) > count else spoken(slider)
            print("%s: %s" % (key, got))
            if got != expected:
                fail("after %s the reader has '%s', not '%s'" % (key, got, expected))
    finally:
        GLib.idle_add(pyatspi.Registry.stop)


pyatspi.Registry.registerEventListener(on_description,
                                       "object:property-change:accessible-description")
threading.Thread(target=press_keys, daemon=True).start()
pyatspi.Registry.start()
sys.exit(1 if failures else 0)
