#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/slider/SliderRules.h"
#include "platform/web/WebElement.h"

namespace platform::web {

// The slider: the browser's range input, drawn and hit-tested here and moved by the slider's
// rules (platform/slider) with the range input's hints: Up and Page Up raise the position, as a
// range input's do. Every move is reported, also one that leaves the position where it was;
// setting the position from the program reports nothing.
class WebTrackBar : public WebNativeControl<backend::NativeTrackBar> {
public:
    WebTrackBar(WebBackend& backend, backend::TrackBarEvents& events);

    void SetBounds(const Rect& bounds) override;
    void SetRange(int min, int max) override;
    void SetPosition(int position) override;
    void SetLineSize(int size) override { rules_.SetLineSize(size); }
    void SetPageSize(int size) override { rules_.SetPageSize(size); }
    void SetValueText(const std::string& words) override {
        web_set_value_text(Id(), words.c_str());
    }

    void OnPageEvent(const PageEvent& event) override;

    // Where the thumb's centre stands at `position`, in the slider's own pixels.
    double ThumbCentre(int position) const;
    // The position whose thumb centre lies nearest `x`.
    int PositionAt(double x) const;

private:
    void Key(int key, bool shift);
    void Press(int x, int y, int reach);
    void DrawTicks();

    slider::SliderRules rules_;
    int width_ = 0;
    bool dragging_ = false;
    double grip_ = 0;
};

}  // namespace platform::web
