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

protected:
    void OnScrolled(int position) override;

private:
    platform::backend::NativeTrackBar& Slider() const {
        return static_cast<platform::backend::NativeTrackBar&>(Native());
    }
    void SetParams(int position, int min, int max);
    void Changed();

    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    TNotifyEvent onChange_;
};
