#pragma once

#include <functional>

#include "platform/backend/Inbound.h"
#include "platform/backend/SliderHints.h"
#include "platform/slider/WheelNotches.h"

namespace platform::slider {

// A track bar's behaviour, written once for the back ends whose window system has no slider of
// its own (the page draws one from a range input; the headless back end has none): what each key,
// a press in the channel, a drag and the wheel do to the position, by the platform's hints. Every
// one of these is reported to the TrackBarEvents, also one that leaves the position where it
// was, after the position is up to date and after `show` has been told it; setting anything from
// code reports nothing.
class SliderRules {
public:
    enum class Key { Left, Right, Up, Down, PageUp, PageDown, Home, End };

    // `show` puts a position on the screen (may be empty); `unitsPerNotch` is what the platform
    // reports for one wheel notch.
    SliderRules(backend::TrackBarEvents& events, const backend::SliderHints& hints,
                int unitsPerNotch, std::function<void(int)> show = {});

    void SetRange(int min, int max);
    void SetPosition(int position);
    void SetLineSize(int size) { lineSize_ = size; }
    void SetPageSize(int size) { pageSize_ = size; }

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }

    void Press(Key key);
    // A press in the channel beside the thumb, on the maximum's side or not, where the pointer
    // stands for the position `atPointer`: a page towards the pointer, or the thumb there where
    // the hints say a press does not page.
    void PressInChannel(bool towardsMax, int atPointer);
    // A drag of the thumb: each position it passes is reported once, and its end always.
    void DragTo(int position);
    void EndDrag(int position);
    // A wheel turn of `units`, positive away from the user.
    void Wheel(int units);
    // The platform's own control moved to `position` (assistive technology setting the value).
    void MoveTo(int position);

private:
    backend::TrackBarEvents& events_;
    backend::SliderHints hints_;
    WheelNotches wheel_;
    std::function<void(int)> show_;
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int lineSize_ = 1;
    int pageSize_ = 2;
};

}  // namespace platform::slider
