#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

class TForm;
class TWinControl;
class TEdit;

namespace conformance {

enum class Key { Left, Right, Up, Down, PageUp, PageDown, Home, End, Tab, ShiftTab };

// What a user does to a window through one back end, and what its window system then shows. The
// suite is written once against this; each back end brings one implementation.
class SeamDriver {
public:
    virtual ~SeamDriver() = default;

    // Shows the form and makes it the active window, as a user who has just opened it has it.
    virtual void Open(TForm& form) = 0;
    // The user presses `key` while `control` has the focus.
    virtual void Press(TWinControl& control, Key key) = 0;
    // The user types `text` into the box, which has the focus.
    virtual void Type(TEdit& edit, const std::string& text) = 0;
    // One wheel notch towards the user, with the pointer over the form where no control lies.
    virtual void Wheel(TForm& form) = 0;
    // A click of the left button at (x, y) of `control`'s client, made where the window system
    // makes a click at that place of the screen.
    virtual void Click(TWinControl& control, int x, int y) = 0;
    // Once the next box is up, the user clicks at (x, y) of `control` behind it and presses
    // Right, then closes the box with Return, each made where the window system makes it.
    // Returns at once; the box's own loop carries it out.
    virtual void AnswerNextBox(TWinControl& control, int x, int y) = 0;
    // Lets the window system deliver what it holds back, paints above all, and what those defer
    // (a failure in a paint is reported from the loop), and returns when it has done so.
    virtual void Flush() = 0;
    // The text selected in the box.
    virtual std::string SelectedText(TEdit& edit) = 0;
    // What the window shows in `area` of its client, row by row, as 0xRRGGBB.
    virtual std::vector<std::uint32_t> Grab(TForm& form, const platform::Rect& area) = 0;
};

// The driver of the back end this suite is built for.
std::unique_ptr<SeamDriver> MakeSeamDriver();

}  // namespace conformance
