/*
 * Keeps the range, the position and the spoken words in step with the native slider. Changes from
 * code pass through SetParams, which clamps them and pushes them to the slider; moves by the user
 * arrive in OnScrolled with the slider already there. Both store the new position before running
 * the handler and refresh the words after it, so a description the handler sets is taken in.
 */
#include "platform/controls/TrackBar.h"

#include "platform/backend/Backend.h"

#include <string_view>

namespace {
// The slider's steps: the arrow keys move by the line size, Page Up, Page Down and clicks in the
// channel by the page size.
constexpr int kDefaultLineSize = 1;
constexpr int kDefaultPageSize = 2;
constexpr std::string_view kAtStart = ", at the start";
constexpr std::string_view kAtEnd = ", at the end";
}  // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    // The native slider must exist before any call through Slider().
    SetNative(platform::backend::CurrentBackend().CreateTrackBar(*this));
    Slider().SetLineSize(kDefaultLineSize);
    Slider().SetPageSize(kDefaultPageSize);
    Slider().SetRange(min_, max_);
    Slider().SetPosition(position_);
    SetBounds(0, 0, 150, 45);
}

void TTrackBar::OnScrolled(int position) {
    position_ = position;
    Changed();
    UpdateSpokenValue();
}

void TTrackBar::AccessibleTextChanged(bool name) {
    // Only a change of name goes on to the base class; the description is spoken as part of the
    // value instead.
    if (name)
        TWinControl::AccessibleTextChanged(name);
    else
        UpdateSpokenValue();
}

void TTrackBar::UpdateSpokenValue() {
    next_.assign(AccessibleDescription());
    // With min equal to max the one position is both ends, so neither is named.
    if (!next_.empty() && min_ < max_) {
        if (position_ == min_)
            next_.append(kAtStart);
        else if (position_ == max_)
            next_.append(kAtEnd);
    }
    if (next_ == spoken_)
        return;
    // Swapping keeps both buffers for reuse; the old words left in next_ are overwritten at the
    // next call.
    spoken_.swap(next_);
    Slider().SetValueText(spoken_);
}

void TTrackBar::Changed() {
    if (onChange_ && !Loading())
        onChange_(this);
}

void TTrackBar::SetParams(int position, int min, int max) {
    // The minimum wins over the maximum: from the initial 0 to 10 at 0, SetMin(20) gives the range
    // 20 to 20 and position 20, while SetMax(-5) gives 0 to 0.
    if (max < min)
        max = min;
    if (position < min)
        position = min;
    if (position > max)
        position = max;
    // Compared after clamping and before position_ is overwritten, so a request cut back to the
    // current position runs no handler.
    const bool moved = position != position_;
    min_ = min;
    max_ = max;
    position_ = position;
    Slider().SetRange(min_, max_);
    Slider().SetPosition(position_);
    if (moved)
        Changed();
    UpdateSpokenValue();
}

void TTrackBar::SetMin(int value) {
    SetParams(position_, value, max_);
}
void TTrackBar::SetMax(int value) {
    SetParams(position_, min_, value);
}
// The range in force at the time applies: with the initial maximum of 10, a position of 50 set
// before Max ends at 10.
void TTrackBar::SetPosition(int value) {
    SetParams(value, min_, max_);
}
void TTrackBar::SetLineSize(int value) {
    Slider().SetLineSize(value);
}
void TTrackBar::SetPageSize(int value) {
    Slider().SetPageSize(value);
}

const platform::ClassInfo& TTrackBar::StaticClass() {
    using namespace platform;
    static const ClassInfo info{
        "TTrackBar",
        &TWinControl::StaticClass(),
        {
            IntegerProperty("Min", &TTrackBar::SetMin, kCoordinateRange),
            IntegerProperty("Max", &TTrackBar::SetMax, kCoordinateRange),
            IntegerProperty("Position", &TTrackBar::SetPosition, kCoordinateRange),
            IntegerProperty("LineSize", &TTrackBar::SetLineSize, IntegerRange{1, 32767}),
            IntegerProperty("PageSize", &TTrackBar::SetPageSize, IntegerRange{1, 32767}),
            EventProperty("OnChange", &TTrackBar::SetOnChange),
        }};
    return info;
}
const platform::ClassInfo& TTrackBar::ClassType() const {
    return StaticClass();
}
