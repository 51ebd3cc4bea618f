#pragma once

#include "platform/backend/SliderHints.h"

namespace platform::slider {

// A wheel's turns counted in whole notches. A fine-grained wheel (or a zoomed page) reports
// parts of a notch; what is left over is kept for the next turn the same way, and dropped by a
// turn the other way, so that a reversing notch moves at once, as the desktop's wheel does.
class WheelNotches {
public:
    // `unitsPerNotch`: what the platform reports for one notch (120 on the desktop).
    explicit WheelNotches(int unitsPerNotch) : unitsPerNotch_(unitsPerNotch) {}

    // Adds a turn of `units`, positive away from the user, and returns the whole notches it
    // completes, positive away from the user.
    int Add(int units);

private:
    int unitsPerNotch_;
    int left_ = 0;
};

// How far `notches` wheel notches (positive away from the user) move a slider of that line and
// page size, by the platform's hints: signed, positive towards the maximum.
int WheelMove(const backend::SliderHints& hints, int notches, int lineSize, int pageSize);

}  // namespace platform::slider
