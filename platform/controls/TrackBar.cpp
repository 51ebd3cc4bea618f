#include "platform/controls/TrackBar.h"

#include <QSignalBlocker>
#include <QSlider>

#include "platform/application/Guard.h"

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(1);
    slider_->setSingleStep(lineSize_);
    slider_->setPageStep(pageSize_);
    slider_->setRange(min_, max_);
    slider_->setValue(position_);
    SetHandle(slider_);
    SetBounds(0, 0, 150, 45);

    // Every user action on the slider passes through actionTriggered, also one that changes
    // nothing, but before the slider applies the new value: apply it first, so that Position is
    // current when the handler reads it.
    QObject::connect(slider_, &QSlider::actionTriggered, slider_, [this](int) {
        platform::Guarded([this] {
            slider_->setValue(slider_->sliderPosition());
            Scrolled();
        });
    });
    QObject::connect(slider_, &QSlider::sliderReleased, slider_,
                     [this] { platform::Guarded([this] { Scrolled(); }); });
}

void TTrackBar::Scrolled() {
    position_ = slider_->value();
    Changed();
}

void TTrackBar::Changed() {
    if (onChange_ && !Loading())
        onChange_(this);
}

void TTrackBar::SetParams(int position, int min, int max) {
    if (max < min)
        max = min;
    if (position < min)
        position = min;
    if (position > max)
        position = max;
    const bool moved = position != position_;
    min_ = min;
    max_ = max;
    position_ = position;
    {
        const QSignalBlocker quiet(slider_);
        slider_->setRange(min_, max_);
        slider_->setValue(position_);
    }
    if (moved)
        Changed();
}

void TTrackBar::SetMin(int value) {
    SetParams(position_, value, max_);
}
void TTrackBar::SetMax(int value) {
    SetParams(position_, min_, value);
}
void TTrackBar::SetPosition(int value) {
    SetParams(value, min_, max_);
}

void TTrackBar::SetLineSize(int value) {
    lineSize_ = value;
    slider_->setSingleStep(value);
}

void TTrackBar::SetPageSize(int value) {
    pageSize_ = value;
    slider_->setPageStep(value);
}

const platform::ClassInfo& TTrackBar::StaticClass() {
    using namespace platform;
    static const ClassInfo info{"TTrackBar",
                                &TWinControl::StaticClass(),
                                {
                                    IntegerProperty("Min", &TTrackBar::SetMin),
                                    IntegerProperty("Max", &TTrackBar::SetMax),
                                    IntegerProperty("Position", &TTrackBar::SetPosition),
                                    IntegerProperty("LineSize", &TTrackBar::SetLineSize),
                                    IntegerProperty("PageSize", &TTrackBar::SetPageSize),
                                    EventProperty("OnChange", &TTrackBar::SetOnChange),
                                }};
    return info;
}
const platform::ClassInfo& TTrackBar::ClassType() const {
    return StaticClass();
}
