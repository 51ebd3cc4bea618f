#include "platform/qt/QtTrackBar.h"

#include <QSignalBlocker>
#include <QSlider>

#include "platform/qt/QtNativeControl.h"
#include "platform/qt/QtSliderAccessible.h"

namespace platform::qt {
namespace {

class NativeSlider : public QtNativeControl<backend::NativeTrackBar, SpokenSlider> {
public:
    explicit NativeSlider(backend::TrackBarEvents& events)
        : QtNativeControl(new SpokenSlider) {
        SpokenSlider* slider = Typed();
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        // Every user action on the slider passes through actionTriggered, also one that changes
        // nothing, but before the slider applies the new value: apply it first, so that the
        // position is current when the handler reads it.
        QObject::connect(slider, &QSlider::actionTriggered, slider, [slider, &events](int) {
            slider->MoveTo(slider->sliderPosition());
            events.Scrolled(slider->value());
        });
        QObject::connect(slider, &QSlider::sliderReleased, slider,
                         [slider, &events] { events.Scrolled(slider->value()); });
    }

    void SetRange(int min, int max) override {
        const QSignalBlocker quiet(Typed());
        Typed()->setRange(min, max);
    }
    void SetPosition(int position) override {
        const QSignalBlocker quiet(Typed());
        Typed()->MoveTo(position);
    }
    void SetLineSize(int size) override { Typed()->setSingleStep(size); }
    void SetPageSize(int size) override { Typed()->setPageStep(size); }
    void SetValueText(const std::string& words) override {
        Typed()->SetValueText(QString::fromStdString(words));
    }
};

}  // namespace

std::unique_ptr<backend::NativeTrackBar> MakeNativeTrackBar(backend::TrackBarEvents& events) {
    return std::make_unique<NativeSlider>(events);
}

}  // namespace platform::qt
