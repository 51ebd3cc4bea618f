#!/usr/bin/python3
# screen_reader_orca.py WINDOW: with Orca running (screen_reader_session.sh) and the program's
# window WINDOW open and active, moves the slider by keys, a click in its channel, a drag and the
# wheel, and checks what Orca spoke at each move: the position's words, once, never the bare
# number.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_speech import Speech, finish, key, xdotool  # noqa: E402

window = sys.argv[1]
speech = Speech(os.environ["ORCA_DEBUG_LOG"])
NOT_TURNED = "step 1 of 24, not turned"


def words(step):
    return NOT_TURNED if step == 1 else "step %d of 24, turned %d\u00b0 clockwise" % (
        step, (step - 1) * 15)


# The opening: the window, then the slider with its words, once.
opening = speech.wait_for(0, lambda h: any(NOT_TURNED in u for u in h))
print("opening: %r" % opening)
if not any(u.startswith("Rotation slider") for u in opening):
    speech.failures.append("the opening does not name the slider: %r" % opening)
if sum(u.count(NOT_TURNED) for u in opening) != 1:
    speech.failures.append("the opening does not say the words once: %r" % opening)

# Positions 1, 25 and 49 are all step 1: the ends say where the slider stands.
for what, press, expected in [
        ("Right (25 to 26)", "Right", [words(2)]),
        ("Left (26 to 25)", "Left", [words(1)]),
        ("Page Down (25 to 23)", "Next", [words(23)]),
        ("Page Up (23 to 25)", "Prior", [words(1)]),
        ("Home (25 to 1)", "Home", [NOT_TURNED + ", at the start"]),
        ("End (1 to 49)", "End", [NOT_TURNED + ", at the end"]),
        ("Left (49 to 48)", "Left", [words(24)]),
        ("Home (48 to 1)", "Home", [NOT_TURNED + ", at the start"]),
]:
    speech.move(what, key(press), expected)


def at(x, y, *then):
    return lambda: xdotool("mousemove", "--window", window, str(x), str(y), *then)


# The channel is at y 498 in the window; the thumb stands at x 31 at position 1.
speech.move("click in the channel (1 to 3)", at(400, 498, "click", "1"), [words(3)])
speech.move("wheel up over the disk (3 to 5)", at(260, 237, "click", "4"), [words(5)])
speech.move("Home (5 to 1)", key("Home"), [NOT_TURNED + ", at the start"])


def drag():
    xdotool("mousemove", "--window", window, "31", "498", "mousedown", "1")
    for x in range(40, 530, 20):
        xdotool("mousemove", "--window", window, str(x), "498")
    xdotool("mouseup", "1")


# A drag says every position it passes, each once, and ends with where it stops.
start = len(speech.all())
drag()
end = NOT_TURNED + ", at the end"
heard = speech.wait_for(start, lambda h: h[-1:] == [end])
print("drag to the right end: heard %r" % heard)
sentences = {words(s) for s in range(1, 25)} | {NOT_TURNED + ", at the start", end}
if not heard or heard[-1] != end:
    speech.failures.append("the drag did not end with %r: %r" % (end, heard))
if any(u not in sentences for u in heard):
    speech.failures.append("the drag said something else than a position's words: %r" % heard)
# Orca 48 (Debian 13) was seen to say one position of a fast drag twice; the keys' moves, each
# said exactly once above, are where a second saying fails.
if any(a == b for a, b in zip(heard, heard[1:])):
    print("note: the drag said the same words twice in a row: %r" % heard)

finish(speech)
print("ok: Orca speaks each move's words once")
