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
// A wheel notch, as the browser counts it in pixels.
constexpr int kNotch = 100;

}  // namespace

WebTrackBar::WebTrackBar(WebBackend& backend, backend::TrackBarEvents& events)
    : WebNativeControl(backend, web_create_trackbar()),
      rules_(events, backend.PlatformSliderHints(), kNotch,
             [this](int position) { web_set_value(Id(), position); }) {}

void WebTrackBar::SetBounds(const Rect& bounds) {
    WebNativeControl::SetBounds(bounds);
    width_ = bounds.width;
    DrawTicks();
}

void WebTrackBar::SetRange(int min, int max) {
    rules_.SetRange(min, max);
    web_set_range(Id(), rules_.Min(), rules_.Max(), rules_.Position());
    DrawTicks();
}

void WebTrackBar::SetPosition(int position) {
    rules_.SetPosition(position);
    web_set_value(Id(), rules_.Position());
}

double WebTrackBar::ThumbCentre(int position) const {
    const int min = rules_.Min(), max = rules_.Max();
    const double travel = std::max(width_ - 2 * kMargin - kThumbWidth, 0);
    const double fraction =
        max > min ? (static_cast<double>(position) - min) / (static_cast<double>(max) - min) : 0.0;
    return kMargin + kThumbWidth / 2.0 + fraction * travel;
}

int WebTrackBar::PositionAt(double x) const {
    const int min = rules_.Min(), max = rules_.Max();
    const double travel = width_ - 2 * kMargin - kThumbWidth;
    if (travel <= 0 || max <= min)
        return min;
    const double fraction = std::clamp((x - kMargin - kThumbWidth / 2.0) / travel, 0.0, 1.0);
    return std::clamp(
        min + static_cast<int>(std::lround(fraction * (static_cast<double>(max) - min))), min, max);
}

void WebTrackBar::DrawTicks() {
    if (width_ <= 0)
        return;
    std::vector<int> xs;
    for (int p = rules_.Min(); p <= rules_.Max() && xs.size() < 10000; ++p)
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
                rules_.DragTo(PositionAt(event.a - grip_));
            break;
        case PageEvent::PointerUp:
            // The end of a drag is reported; a press in the channel was, when it moved.
            if (dragging_) {
                dragging_ = false;
                rules_.EndDrag(PositionAt(event.a - grip_));
            }
            break;
        case PageEvent::Wheel:
            // The browser counts a turn towards the user as positive.
            rules_.Wheel(-event.a);
            break;
        case PageEvent::ValueInput:
            rules_.MoveTo(event.a);
            break;
        default:
            break;
    }
}

void WebTrackBar::Key(int key, bool shift) {
    using Rule = slider::SliderRules::Key;
    switch (key) {
        case PageEvent::Left:
            return rules_.Press(Rule::Left);
        case PageEvent::Right:
            return rules_.Press(Rule::Right);
        case PageEvent::Up:
            return rules_.Press(Rule::Up);
        case PageEvent::Down:
            return rules_.Press(Rule::Down);
        case PageEvent::PageUp:
            return rules_.Press(Rule::PageUp);
        case PageEvent::PageDown:
            return rules_.Press(Rule::PageDown);
        case PageEvent::Home:
            return rules_.Press(Rule::Home);
        case PageEvent::End:
            return rules_.Press(Rule::End);
        case PageEvent::Tab:
            if (WebForm* form = Form())
                form->TabFrom(*this, shift);
            return;
        default:
            return;
    }
}

// A touch takes the thumb within its reach of the thumb's centre, however small the thumb is
// shown; a mouse press only on the thumb itself.
void WebTrackBar::Press(int x, int y, int reach) {
    SetFocus();
    const double centre = ThumbCentre(rules_.Position());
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
    rules_.PressInChannel(x >= centre, PositionAt(x + 0.5));
}

}  // namespace platform::web
