#pragma once

#include <functional>
#include <map>
#include <set>

#include "platform/backend/Backend.h"
#include "platform/backend/DeferredTasks.h"
#include "platform/web/WebPage.h"

namespace platform::web {

class WebElement;
class WebForm;

// The back end in the browser: the page's elements stand for the native windows, and the message
// loop takes the user's input from the page's queue, one event at a time, blocking in between (the
// module is built so that a wait gives the browser back its thread). Made once at start-up, before
// the application object; it installs itself while it lives.
class WebBackend : public backend::Backend {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    std::unique_ptr<backend::NativeForm> CreateForm(backend::FormEvents& events) override;
    std::unique_ptr<backend::NativeTrackBar> CreateTrackBar(
        backend::TrackBarEvents& events) override;
    std::unique_ptr<backend::NativeEdit> CreateEdit(backend::EditEvents& events) override;

    int ScreenPixelsPerInch() override;
    int TextHeight(const backend::FontDescription& font) override;
    Rgb SystemColorValue(backend::SystemColor color) override;
    // The page's range input: Up and Page Up raise the position, and so does a wheel notch away
    // from the user; a notch moves three lines, as on the desktop.
    backend::SliderHints PlatformSliderHints() override {
        return {.upRaises = true,
                .wheelAwayRaises = true,
                .wheelLinesPerNotch = 3,
                .wheelAtMostAPage = false};
    }

    std::string ExecutableFileName() override;
    std::string LowerCase(const std::string& text) override;
    void SetApplicationIcon(Bytes icon) override;

    void RunMessageLoop() override;
    void QuitMessageLoop() override { quitRequested_ = true; }
    void Defer(std::function<void()> task) override { deferred_.Push(std::move(task)); }
    BoxAnswer ShowMessageBox(const MessageBoxRequest& request) override;

    // Hands one event of the page to the element it happened on.
    void Dispatch(const PageEvent& event);
    // Runs the deferred tasks, then paints what is marked, as the loop does once no input waits.
    void Settle();

    void Register(WebElement& element);
    void Unregister(const WebElement& element);
    // A form has an area marked for painting.
    void PaintLater(WebForm& form) { toPaint_.insert(&form); }
    void Forget(WebForm& form) {
        toPaint_.erase(&form);
        waiting_.erase(&form);
    }

private:
    void PaintMarked();
    void StoredBytesCame(const PageEvent& event);

    backend::Backend* previous_ = nullptr;
    std::map<int, WebElement*> elements_;
    backend::DeferredTasks deferred_;
    std::set<WebForm*> toPaint_;
    // Forms whose paint waits for a picture's rows; the loop goes on meanwhile.
    std::set<WebForm*> waiting_;
    bool yielded_ = false;
    bool quitRequested_ = false;
};

}  // namespace platform::web
