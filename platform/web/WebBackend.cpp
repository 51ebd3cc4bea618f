#include "platform/web/WebBackend.h"

#include "platform/core/Guard.h"
#include "platform/web/WebEdit.h"
#include "platform/web/WebElement.h"
#include "platform/web/WebForm.h"
#include "platform/web/WebResources.h"
#include "platform/web/WebTrackBar.h"

namespace platform::web {
namespace {

// The name style sheets know each system colour by; the rest have no such name and answer as
// the window's text does.
const char* StyleName(backend::SystemColor color) {
    using backend::SystemColor;
    switch (color) {
        case SystemColor::Window:
            return "Canvas";
        case SystemColor::WindowText:
        case SystemColor::MenuText:
        case SystemColor::CaptionText:
        case SystemColor::InfoText:
            return "CanvasText";
        case SystemColor::ButtonFace:
        case SystemColor::Menu:
        case SystemColor::MenuBar:
            return "ButtonFace";
        case SystemColor::ButtonText:
            return "ButtonText";
        case SystemColor::Highlight:
        case SystemColor::MenuHighlight:
            return "Highlight";
        case SystemColor::HighlightText:
            return "HighlightText";
        case SystemColor::GrayText:
        case SystemColor::InactiveCaptionText:
            return "GrayText";
        case SystemColor::InfoBackground:
            return "Canvas";
        default:
            return "CanvasText";
    }
}

}  // namespace

WebElement* ElementOf(backend::NativeControl* control) {
    return dynamic_cast<WebElement*>(control);
}

WebBackend::WebBackend() {
    previous_ = backend::InstallBackend(this);
}

WebBackend::~WebBackend() {
    backend::InstallBackend(previous_);
}

std::unique_ptr<backend::NativeForm> WebBackend::CreateForm(backend::FormEvents& events) {
    return std::make_unique<WebForm>(*this, events);
}
std::unique_ptr<backend::NativeTrackBar> WebBackend::CreateTrackBar(
    backend::TrackBarEvents& events) {
    return std::make_unique<WebTrackBar>(*this, events);
}
std::unique_ptr<backend::NativeEdit> WebBackend::CreateEdit(backend::EditEvents& events) {
    return std::make_unique<WebEdit>(*this, events);
}

// A page's pixel is a 96th of an inch, whatever the screen: the device pixel ratio scales it.
int WebBackend::ScreenPixelsPerInch() {
    return 96;
}

int WebBackend::TextHeight(const backend::FontDescription& font) {
    return web_text_height(font.name.c_str(), font.pixelHeight);
}

Rgb WebBackend::SystemColorValue(backend::SystemColor color) {
    return web_system_color(StyleName(color));
}

std::string WebBackend::ExecutableFileName() {
    return TakeString(web_module_file_name());
}

std::string WebBackend::LowerCase(const std::string& text) {
    return TakeString(web_lower_case(text.c_str()));
}

void WebBackend::SetApplicationIcon(Bytes icon) {
    web_set_icon(icon.data(), static_cast<int>(icon.size()));
}

void WebBackend::Register(WebElement& element) {
    elements_[element.Id()] = &element;
}

void WebBackend::Unregister(const WebElement& element) {
    elements_.erase(element.Id());
}

void WebBackend::Dispatch(const PageEvent& event) {
    if (event.kind == PageEvent::StoredBytes) {
        StoredBytesCame(event);
        return;
    }
    const auto found = elements_.find(event.element);
    if (found == elements_.end())
        return;
    WebElement* element = found->second;
    platform::Guarded([&] { element->OnPageEvent(event); });
}

// A paint that found a picture's rows still on their way is done again once they are there,
// while the loop goes on taking input (the form shows that part as waiting). When they cannot
// come, the form stays marked and is painted again after the next input that marks it.
void WebBackend::PaintMarked() {
    while (!toPaint_.empty()) {
        WebForm* form = *toPaint_.begin();
        toPaint_.erase(toPaint_.begin());
        platform::Guarded([form] { form->Paint(); });
        if (StoredBytesWanted()) {
            waiting_.insert(form);
            RequestStoredBytes(form->Id());
        } else {
            waiting_.erase(form);
        }
    }
}

void WebBackend::StoredBytesCame(const PageEvent& event) {
    for (auto form = waiting_.begin(); form != waiting_.end(); ++form) {
        if ((*form)->Id() != event.element)
            continue;
        if (event.a)
            toPaint_.insert(*form);
        waiting_.erase(form);
        return;
    }
}

void WebBackend::Settle() {
    deferred_.RunWaiting();
    PaintMarked();
}

// As a window system's loop: input first, in order; posted tasks after the input before them;
// painting only once no input waits, so that what several reports marked is painted once.
void WebBackend::RunMessageLoop() {
    // The start-up's work up to here and the first paint are two tasks of the browser's, not one.
    if (!yielded_) {
        yielded_ = true;
        web_yield();
    }
    while (!quitRequested_) {
        // Tasks deferred by these tasks wait for the next turn, after the input that came first.
        deferred_.RunWaiting();
        if (quitRequested_)
            break;
        if (!web_event_waiting())
            PaintMarked();
        if (!deferred_.Empty())
            continue;
        PageEvent event;
        web_wait_event(reinterpret_cast<int*>(&event), toPaint_.empty() && waiting_.empty());
        Dispatch(event);
    }
    quitRequested_ = false;
}

BoxAnswer WebBackend::ShowMessageBox(const MessageBoxRequest& request) {
    web_show_box(request.Lines().c_str(), request.caption.c_str(),
                 HasFlag(request.flags, BoxFlags::IconError));
    return BoxAnswer::Ok;
}

}  // namespace platform::web
