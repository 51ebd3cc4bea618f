// The suite on the web back end, in a page of headless Chromium: input goes through the same
// entry as the page's events, and what the window shows is read back from its canvas.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebEdit.h"
#include "platform/web/WebElement.h"
#include "platform/web/WebPage.h"
#include "tests/conformance/SeamDriver.h"

extern "C" {
void web_read_pixels(int form, int left, int top, int width, int height, std::uint32_t* out);
void web_test_click(int element, int x, int y);
void web_test_answer_next_box(int element, int x, int y);
}

namespace conformance {
namespace {

using platform::web::PageEvent;

platform::web::WebBackend& Backend() {
    return dynamic_cast<platform::web::WebBackend&>(platform::backend::CurrentBackend());
}

int ElementOf(const TWinControl& control) {
    return platform::web::ElementOf(&control.Native())->Id();
}

class WebDriver : public SeamDriver {
public:
    void Open(TForm& form) override {
        form.Show();
        Backend().Settle();
    }
    void Press(TWinControl& control, Key key) override {
        PageEvent event;
        event.kind = PageEvent::Key;
        event.element = ElementOf(control);
        event.a = Code(key);
        event.b = key == Key::ShiftTab;
        Backend().Dispatch(event);
    }
    // The page's input takes the text, then tells the module, as it does for the user's typing.
    void Type(TEdit& edit, const std::string& text) override {
        auto& box = dynamic_cast<platform::web::WebEdit&>(edit.Native());
        box.SetText(box.Text() + text);
        PageEvent event;
        event.kind = PageEvent::TextInput;
        event.element = ElementOf(edit);
        Backend().Dispatch(event);
    }
    void Wheel(TForm& form) override {
        PageEvent event;
        event.kind = PageEvent::Wheel;
        event.element = ElementOf(form);
        event.a = 100;
        Backend().Dispatch(event);
    }
    // Made on the page, which queues what its elements take for the loop.
    void Click(TWinControl& control, int x, int y) override {
        web_test_click(ElementOf(control), x, y);
    }
    void AnswerNextBox(TWinControl& control, int x, int y) override {
        web_test_answer_next_box(ElementOf(control), x, y);
    }
    // What the page has queued, as the loop takes it; then twice, since what a paint defers
    // waits for the loop's next turn.
    void Flush() override {
        while (web_event_waiting()) {
            PageEvent event;
            web_wait_event(reinterpret_cast<int*>(&event), 0);
            Backend().Dispatch(event);
        }
        Backend().Settle();
        Backend().Settle();
    }
    std::string SelectedText(TEdit& edit) override {
        return dynamic_cast<platform::web::WebEdit&>(edit.Native()).SelectedText();
    }
    std::vector<std::uint32_t> Grab(TForm& form, const platform::Rect& area) override {
        Flush();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.width) * area.height);
        web_read_pixels(ElementOf(form), area.left, area.top, area.width, area.height,
                        pixels.data());
        return pixels;
    }

private:
    static int Code(Key key) {
        switch (key) {
            case Key::Left:
                return PageEvent::Left;
            case Key::Right:
                return PageEvent::Right;
            case Key::Up:
                return PageEvent::Up;
            case Key::Down:
                return PageEvent::Down;
            case Key::PageUp:
                return PageEvent::PageUp;
            case Key::PageDown:
                return PageEvent::PageDown;
            case Key::Home:
                return PageEvent::Home;
            case Key::End:
                return PageEvent::End;
            case Key::Tab:
            case Key::ShiftTab:
                break;
        }
        return PageEvent::Tab;
    }
};

}  // namespace

std::unique_ptr<SeamDriver> MakeSeamDriver() {
    return std::make_unique<WebDriver>();
}

}  // namespace conformance

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    platform::web::WebBackend backend;
    // Ended explicitly: a return from main after the box has waited for the page (an asynchronous
    // pause of the module) would end nothing.
    std::exit(RUN_ALL_TESTS());
}
