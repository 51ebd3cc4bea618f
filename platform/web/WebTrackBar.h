#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/web/WebElement.h"

namespace platform::web {

// The slider: the browser's range input, which moves as a track bar moves rather than as the
// browser's own slider would. The arrow keys move by the line size, Page Up and Page Down by the
// page size (Page Down to the right), Home and End to the ends; a press in the channel moves by
// the page size towards the pointer, the thumb follows a drag, a wheel notch moves three lines.
// Every one of these is reported, also one that leaves the position where it was; setting the
// position from the program reports nothing.
class WebTrackBar : public WebNativeControl<backend::NativeTrackBar> {
public:
    WebTrackBar(WebBackend& backend, backend::TrackBarEvents& events);

    void SetBounds(const Rect& bounds) override;
    void SetRange(int min, int max) override;
    void SetPosition(int position) override;
    void SetLineSize(int size) override { lineSize_ = size; }
    void SetPageSize(int size) override { pageSize_ = size; }
    void SetValueText(const std::string& words) override { web_set_value_text(Id(), words.c_str()); }

    void OnPageEvent(const PageEvent& event) override;

    // Where the thumb's centre stands at `position`, in the slider's own pixels.
    double ThumbCentre(int position) const;
    // The position whose thumb centre lies nearest `x`.
    int PositionAt(double x) const;

private:
    void Key(int key, bool shift);
    void Press(int x, int y, int reach);
    void Drag(int x);
    void Wheel(int pixels);
    // Moves to `position`, within the range, and reports it.
    void MoveTo(int position);
    void DrawTicks();

    backend::TrackBarEvents& events_;
    int width_ = 0;
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int lineSize_ = 1;
    int pageSize_ = 2;
    bool dragging_ = false;
    double grip_ = 0;
    int wheel_ = 0;
};

}  // namespace platform::web
