#include "platform/qt/QtTrackBar.h"

#include <QSignalBlocker>
#include <QSlider>

#include "platform/controls/TrackBar.h"
#include "platform/core/Guard.h"
#include "platform/qt/QtNativeControl.h"

namespace platform::qt {
namespace {

class NativeSlider : public QtNativeControl<backend::NativeTrackBar, QSlider> {
public:
    explicit NativeSlider(TTrackBar& owner) : QtNativeControl(new QSlider(Qt::Horizontal)) {
        QSlider* slider = Typed();
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        // Every user action on the slider passes through actionTriggered, also one that changes
        // nothing, but before the slider applies the new value: apply it first, so that the
        // position is current when the handler reads it.
        QObject::connect(slider, &QSlider::actionTriggered, slider, [slider, &owner](int) {
            platform::Guarded([&] {
                slider->setValue(slider->sliderPosition());
                owner.NativeScrolled(slider->value());
            });
        });
        QObject::connect(slider, &QSlider::sliderReleased, slider, [slider, &owner] {
            platform::Guarded([&] { owner.NativeScrolled(slider->value()); });
        });
    }

    void SetRange(int min, int max) override {
        const QSignalBlocker quiet(Typed());
        Typed()->setRange(min, max);
    }
    void SetPosition(int position) override {
        const QSignalBlocker quiet(Typed());
        Typed()->setValue(position);
    }
    int Position() const override { return Typed()->value(); }
    void SetLineSize(int size) override { Typed()->setSingleStep(size); }
    void SetPageSize(int size) override { Typed()->setPageStep(size); }
};

}  // namespace

std::unique_ptr<backend::NativeTrackBar> MakeNativeTrackBar(TTrackBar& trackBar) {
    return std::make_unique<NativeSlider>(trackBar);
}

}  // namespace platform::qt
