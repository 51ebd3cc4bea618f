/*
 * Turns keys, channel presses, drags and wheel turns into slider positions. Each input works out a
 * target from the current position, the sizes and the hints, and passes it to MoveTo, which clamps
 * and stores it, shows it and reports it last. SetRange and SetPosition change the same position
 * without drawing or reporting.
 */
#include "platform/slider/SliderRules.h"

#include <algorithm>
#include <cstdint>

namespace platform::slider {
namespace {

// Takes the sum in 64 bits, so position 2147483647 plus a step of 1 ends at the maximum instead of
// overflowing int.
int Clamped(std::int64_t position, int min, int max) {
    return static_cast<int>(std::clamp<std::int64_t>(position, min, max));
}

}  // namespace

SliderRules::SliderRules(backend::TrackBarEvents& events, const backend::SliderHints& hints,
                         int unitsPerNotch, std::function<void(int)> show)
    : events_(events), hints_(hints), wheel_(unitsPerNotch), show_(std::move(show)) {}

void SliderRules::SetRange(int min, int max) {
    min_ = min;
    // A maximum below the minimum gives a range of one position, (5, 3) becoming 5 to 5, because
    // std::clamp needs its bounds in order.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void SliderRules::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
}

void SliderRules::Press(Key key) {
    // The Up keys' direction is the platform's; Down goes the other way.
    const std::int64_t up = hints_.upRaises ? 1 : -1;
    const std::int64_t line = lineSize_, page = pageSize_;
    std::int64_t step = 0;
    switch (key) {
        case Key::Left:
            step = -line;
            break;
        case Key::Right:
            step = line;
            break;
        case Key::Up:
            step = up * line;
            break;
        case Key::Down:
            step = -up * line;
            break;
        case Key::PageUp:
            step = up * page;
            break;
        case Key::PageDown:
            step = -up * page;
            break;
        case Key::Home:
            MoveTo(min_);
            return;
        case Key::End:
            MoveTo(max_);
            return;
    }
    MoveTo(Clamped(std::int64_t{position_} + step, min_, max_));
}

void SliderRules::PressInChannel(bool towardsMax, int atPointer) {
    if (!hints_.channelPressPages) {
        MoveTo(std::clamp(atPointer, min_, max_));
        return;
    }
    const std::int64_t at = position_;
    MoveTo(Clamped(towardsMax ? at + pageSize_ : at - pageSize_, min_, max_));
}

void SliderRules::DragTo(int position) {
    // Compares the clamped position, so dragging on beyond an end of the range does not report
    // that end again.
    if (std::clamp(position, min_, max_) != position_)
        MoveTo(position);
}

void SliderRules::EndDrag(int position) {
    MoveTo(position);
}

void SliderRules::Wheel(int units) {
    const int notches = wheel_.Add(units);
    // Parts of a notch stay in wheel_ and report nothing; a whole notch is reported even at the
    // end of the range.
    if (notches != 0)
        MoveTo(Clamped(std::int64_t{position_} + WheelMove(hints_, notches, lineSize_, pageSize_),
                       min_, max_));
}

void SliderRules::MoveTo(int position) {
    position_ = std::clamp(position, min_, max_);
    if (show_)
        show_(position_);
    events_.Scrolled(position_);
}

}  // namespace platform::slider
