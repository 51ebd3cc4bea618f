#include "platform/web/WebTrackBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/web/WebForm.h"

namespace platform::web {
namespace {

// The slider's geometry, which its style sheet gives the range input (site/cipherdisk.css): the
// input stands kMargin pixels in from either side, its thumb kThumbWidth wide and kThumbLength
// long from kThumbTop down.
constexpr int kMargin = 8;
constexpr int kThumbWidth = 11;
constexpr int kThumbTop = 4;
constexpr int kThumbLength = 20;
// The ticks' rows, below the thumb.
constexpr int kTicksHeight = 5;
// A wheel notch, as the browser counts it in pixels, and the lines it moves.
constexpr int kNotch = 100;
constexpr int kLinesPerNotch = 3;

}  // namespace

WebTrackBar::WebTrackBar(WebBackend& backend, backend::TrackBarEvents& events)
    : WebNativeControl(backend, web_create_trackbar()), events_(events) {}

void WebTrackBar::SetBounds(const Rect& bounds) {
    WebNativeControl::SetBounds(bounds);
    width_ = bounds.width;
    DrawTicks();
}

void WebTrackBar::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
    web_set_range(Id(), min_, max_, position_);
    DrawTicks();
}

void WebTrackBar::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    web_set_value(Id(), position_);
}

double WebTrackBar::ThumbCentre(int position) const {
    const double travel = std::max(width_ - 2 * kMargin - kThumbWidth, 0);
    const double fraction =
        max_ > min_ ? static_cast<double>(position - min_) / (max_ - min_) : 0.0;
    return kMargin + kThumbWidth / 2.0 + fraction * travel;
}

int WebTrackBar::PositionAt(double x) const {
    const double travel = width_ - 2 * kMargin - kThumbWidth;
    if (travel <= 0 || max_ <= min_)
        return min_;
    const double fraction = (x - kMargin - kThumbWidth / 2.0) / travel;
    return std::clamp(min_ + static_cast<int>(std::lround(fraction * (max_ - min_))), min_, max_);
}

void WebTrackBar::DrawTicks() {
    if (width_ <= 0)
        return;
    std::vector<int> xs;
    for (int p = min_; p <= max_ && xs.size() < 10000; ++p)
        xs.push_back(static_cast<int>(std::floor(ThumbCentre(p))));
    web_draw_ticks(Id(), static_cast<int>(xs.size()), width_, kTicksHeight, xs.data());
}

void WebTrackBar::OnPageEvent(const PageEvent& event) {
    switch (event.kind) {
        case PageEvent::Key:
            Key(event.a, event.b != 0);
            break;
        case PageEvent::PointerDown:
            Press(event.a, event.b, event.c);
            break;
        case PageEvent::PointerMove:
            if (dragging_)
                Drag(event.a);
            break;
        case PageEvent::PointerUp:
            // The end of a drag is reported; a press in the channel was, when it moved.
            if (dragging_) {
                dragging_ = false;
                MoveTo(PositionAt(event.a - grip_));
            }
            break;
        case PageEvent::Wheel:
            Wheel(event.a);
            break;
        case PageEvent::ValueInput:
            MoveTo(event.a);
            break;
        default:
            break;
    }
}

void WebTrackBar::Key(int key, bool shift) {
    switch (key) {
        case PageEvent::Left:
        case PageEvent::Up:
            MoveTo(position_ - lineSize_);
            break;
        case PageEvent::Right:
        case PageEvent::Down:
            MoveTo(position_ + lineSize_);
            break;
        case PageEvent::PageUp:
            MoveTo(position_ - pageSize_);
            break;
        case PageEvent::PageDown:
            MoveTo(position_ + pageSize_);
            break;
        case PageEvent::Home:
            MoveTo(min_);
            break;
        case PageEvent::End:
            MoveTo(max_);
            break;
        case PageEvent::Tab:
            if (WebForm* form = Form())
                form->TabFrom(*this, shift);
            break;
        default:
            break;
    }
}

// A touch takes the thumb within its reach of the thumb's centre, however small the thumb is
// shown; a mouse press only on the thumb itself.
void WebTrackBar::Press(int x, int y, int reach) {
    SetFocus();
    const double centre = ThumbCentre(position_);
    const double across = std::max(kThumbWidth / 2.0, static_cast<double>(reach));
    const double along = std::max(kThumbLength / 2.0, static_cast<double>(reach));
    const double middle = kThumbTop + kThumbLength / 2.0;
    const bool onThumb = std::abs(x + 0.5 - centre) <= across && y + 0.5 >= middle - along &&
                         y + 0.5 <= middle + along;
    if (onThumb) {
        dragging_ = true;
        grip_ = x - centre;
        return;
    }
    MoveTo(x < centre ? position_ - pageSize_ : position_ + pageSize_);
}

void WebTrackBar::Drag(int x) {
    const int position = PositionAt(x - grip_);
    if (position != position_)
        MoveTo(position);
}

void WebTrackBar::Wheel(int pixels) {
    // What is left over from turns one way does not count against a turn the other way: a
    // reversing notch after a part-notch remainder moves at once, as the desktop's wheel does.
    if ((pixels < 0 && wheel_ > 0) || (pixels > 0 && wheel_ < 0))
        wheel_ = 0;
    wheel_ += pixels;
    const int notches = wheel_ / kNotch;
    wheel_ %= kNotch;
    if (notches != 0)
        MoveTo(position_ + notches * kLinesPerNotch * lineSize_);
}

void WebTrackBar::MoveTo(int position) {
    position_ = std::clamp(position, min_, max_);
    web_set_value(Id(), position_);
    events_.Scrolled(position_);
}

}  // namespace platform::web
