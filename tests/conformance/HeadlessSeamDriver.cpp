// The suite on the headless back end, which carries out what a user does itself.
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/graphics/ImageCanvas.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/conformance/SeamDriver.h"

namespace conformance {
namespace {

// The reference form of dynamic_cast throws std::bad_cast when another back end is the current
// one, so a wrong setup fails there and then.
HeadlessBackend& Backend() {
    return dynamic_cast<HeadlessBackend&>(platform::backend::CurrentBackend());
}

class HeadlessDriver : public SeamDriver {
public:
    void Open(TForm& form) override { form.Show(); }
    void Press(TWinControl& control, Key key) override {
        // The cast carries the number over, not the name: Key::Left is 0 and Key::ShiftTab is 9,
        // so HeadlessBackend::Key has to keep its keys in the same order.
        Backend().Press(control.Native(), static_cast<HeadlessBackend::Key>(key));
    }
    void Type(TEdit& edit, const std::string& text) override {
        Backend().Type(static_cast<platform::backend::NativeEdit&>(edit.Native()), text);
    }
    void Wheel(TForm& form) override { Backend().Wheel(form.Window()); }
    void Click(TWinControl& control, int x, int y) override {
        Backend().Click(control.Native(), x, y);
    }
    void AnswerNextBox(TWinControl& control, int x, int y) override {
        TWinControl* behind = &control;
        // Only stored here, to run after this method has returned: it holds the driver and the
        // control's address, so both must outlive the box.
        Backend().whileBoxUp = [this, behind, x, y] {
            Click(*behind, x, y);
            Press(*behind, Key::Right);
        };
    }
    void Flush() override { Backend().Flush(); }
    std::string SelectedText(TEdit& edit) override {
        return HeadlessBackend::SelectedText(
            static_cast<platform::backend::NativeEdit&>(edit.Native()));
    }
    // A headless window shows what a paint of the area draws.
    std::vector<std::uint32_t> Grab(TForm& form, const platform::Rect& area) override {
        // The canvas starts at the client's origin, so the form's coordinates index it unshifted.
        // For the area {90, 90, 80, 60} it is 170 x 150, and the loops read columns 90 to 169 of
        // rows 90 to 149, 4800 pixels.
        platform::ImageCanvas canvas(area.right(), area.bottom());
        static_cast<platform::backend::FormEvents&>(form).Paint(canvas, area);
        std::vector<std::uint32_t> pixels;
        for (int y = area.top; y < area.bottom(); ++y) {
            for (int x = area.left; x < area.right(); ++x)
                pixels.push_back(canvas.Pixel(x, y));
        }
        return pixels;
    }
};

}  // namespace

std::unique_ptr<SeamDriver> MakeSeamDriver() {
    return std::make_unique<HeadlessDriver>();
}

}  // namespace conformance
