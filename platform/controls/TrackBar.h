#pragma once

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"
#include "platform/controls/Control.h"

// A horizontal slider with a tick at every position below its channel.
//
// OnChange runs once for every scroll notification of the slider (a line or page step, a jump to
// either end, each position of a drag, the thumb's release, a click in the channel, the wheel),
// also one that leaves the position unchanged, and always after Position is up to date. Setting
// Position, Min or Max from code runs it when the (clamped) position changes, except while the
// stored layout is being applied.
//
// Its accessible description is what the position means. Screen readers speak a slider's value
// at every move, and a description besides would be heard twice, so the track bar hands the
// description on as its value's words instead (SpokenValue). A slider whose range goes round more
// than once, as this program's does, has the same meaning at both ends and in between: the
// words say "at the start" or "at the end" there, so that a move from one end to the other is
// never silent and tells the user where the slider stands.
class TTrackBar : public TWinControl, public platform::backend::TrackBarEvents {
public:
    explicit TTrackBar(TComponent* owner);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    void SetLineSize(int value);
    void SetPageSize(int value);

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

    // A wheel turn over its window that no control took turns the slider.
    bool TakesWheel() const override { return true; }

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

    // What a screen reader speaks for the current position: the description, followed at either
    // end of the range by where the slider stands; empty without a description.
    const std::string& SpokenValue() const { return spoken_; }

protected:
    void OnScrolled(int position) override;
    void AccessibleTextChanged(bool name) override;

private:
    platform::backend::NativeTrackBar& Slider() const {
        return static_cast<platform::backend::NativeTrackBar&>(Native());
    }
    void SetParams(int position, int min, int max);
    void Changed();
    void UpdateSpokenValue();

    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    TNotifyEvent onChange_;
    // Kept, so that a step allocates nothing once the words have been as long.
    std::string spoken_;
    std::string next_;
};
