#!/usr/bin/python3
# screen_reader.py PID: reads the program of process PID through the accessibility bus, as
# assistive technology does, for what the test through Orca itself does not show: the window is
# one frame, the focused slider keeps its position as its number, and a value that assistive
# technology sets moves the disk as the user's own move would, words and box included. What Orca
# speaks at each move is screen_reader_orca.sh's.
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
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
def words(obj):
    # The value's words: its "valuetext" attribute where the toolkit exports attributes, else its
    # description.
    attributes = dict(a.split(":", 1) for a in obj.getAttributes())
    return attributes.get("valuetext", obj.description)


def box_text():
    for child in frames[0]:
        if child.name == "Rotation step":
            return child.queryText().getText(0, -1)
    return None


if (slider.name, slider.getRoleName(), slider.queryValue().currentValue, words(slider)) != (
        "Rotation", "slider", 25, "step 1 of 24, not turned"):
    fail("at opening the slider is %r" % spoken(slider))

# Set through the bus, as a reader's own command would.
slider.queryValue().currentValue = 27
for _ in range(200):
    if box_text() == "3":
        break
    time.sleep(0.05)
if box_text() != "3" or words(slider) != "step 3 of 24, turned 30° clockwise":
    fail("a value of 27 set by assistive technology left the box at %r and the words at %r"
         % (box_text(), words(slider)))
print("set to 27: box %r, words %r" % (box_text(), words(slider)))
sys.exit(1 if failures else 0)
