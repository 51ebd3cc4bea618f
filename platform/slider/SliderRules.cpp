#include "platform/slider/SliderRules.h"

#include <algorithm>
#include <cstdint>

namespace platform::slider {
namespace {

int Clamped(std::int64_t position, int min, int max) {
    return static_cast<int>(std::clamp<std::int64_t>(position, min, max));
}

}  // namespace

SliderRules::SliderRules(backend::TrackBarEvents& events, const backend::SliderHints& hints,
                         int unitsPerNotch, std::function<void(int)> show)
    : events_(events), hints_(hints), wheel_(unitsPerNotch), show_(std::move(show)) {}

void SliderRules::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void SliderRules::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
}

void SliderRules::Press(Key key) {
    // The Up keys' direction is the platform's; Down goes the other way.
    const int up = hints_.upRaises ? 1 : -1;
    const std::int64_t at = position_;
    switch (key) {
        case Key::Left:
            MoveTo(Clamped(at - lineSize_, min_, max_));
            break;
        case Key::Right:
            MoveTo(Clamped(at + lineSize_, min_, max_));
            break;
        case Key::Up:
            MoveTo(Clamped(at + std::int64_t{up} * lineSize_, min_, max_));
            break;
        case Key::Down:
            MoveTo(Clamped(at - std::int64_t{up} * lineSize_, min_, max_));
            break;
        case Key::PageUp:
            MoveTo(Clamped(at + std::int64_t{up} * pageSize_, min_, max_));
            break;
        case Key::PageDown:
            MoveTo(Clamped(at - std::int64_t{up} * pageSize_, min_, max_));
            break;
        case Key::Home:
            MoveTo(min_);
            break;
        case Key::End:
            MoveTo(max_);
            break;
    }
}

void SliderRules::PressInChannel(bool towardsMax) {
    const std::int64_t at = position_;
    MoveTo(Clamped(towardsMax ? at + pageSize_ : at - pageSize_, min_, max_));
}

void SliderRules::DragTo(int position) {
    if (std::clamp(position, min_, max_) != position_)
        MoveTo(position);
}

void SliderRules::EndDrag(int position) {
    MoveTo(position);
}

void SliderRules::Wheel(int units) {
    const int notches = wheel_.Add(units);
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
