#include "platform/web/WebForm.h"

#include "platform/web/WebResources.h"

namespace platform::web {
namespace {

// The key by which the page knows a graphic control's description.
int KeyOf(const backend::DescribedGraphic& control) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(&control));
}

}  // namespace

WebForm::WebForm(WebBackend& backend, backend::FormEvents& events)
    : WebNativeControl(backend, web_create_form()), events_(events), buffer_(PixelOrder::RgbaBytes) {}

WebForm::~WebForm() {
    Backend().Forget(*this);
}

void WebForm::SetBounds(const Rect& bounds) {
    WebNativeControl::SetBounds({0, 0, bounds.width, bounds.height});
    client_ = {0, 0, bounds.width, bounds.height};
    // A canvas of a new size starts empty.
    buffer_.Clear();
    Invalidate(client_);
}

void WebForm::SetVisible(bool visible) {
    if (!visible) {
        shown_ = false;
        web_set_visible(Id(), 0);
    }
}

void WebForm::Invalidate(const Rect& area) {
    const Rect inside = area.intersected(client_);
    if (inside.isEmpty())
        return;
    buffer_.Mark(inside);
    Backend().PaintLater(*this);
}

void WebForm::Paint() {
    if (!shown_) {
        buffer_.Clear();
        return;
    }
    const ImageCanvas* canvas =
        buffer_.Paint([this](Canvas& canvas, const Rect& area) { events_.Paint(canvas, area); });
    if (!canvas)
        return;
    // A picture whose rows have not arrived drew nothing: the screen keeps what it shows until
    // the area is painted again with them.
    const Rect& area = canvas->Area();
    if (StoredBytesWanted()) {
        buffer_.Mark(area);
        const Rect& waiting = buffer_.Marked();
        web_show_waiting(Id(), waiting.left, waiting.top, waiting.width, waiting.height);
        return;
    }
    web_put_pixels(Id(), area.left, area.top, area.width, area.height, canvas->Bytes());
}

void WebForm::SetCaption(const std::string& caption) {
    web_set_caption(caption.c_str());
}

// The page has no window states: a maximised window is the page's size already, and a page
// cannot be minimised from inside.
void WebForm::Show(backend::WindowState) {
    shown_ = true;
    web_show_form(Id());
    web_set_visible(Id(), 1);
    for (const backend::DescribedGraphic* graphic : events_.DescribedGraphics()) {
        if (graphic->GraphicVisible())
            Describe(*graphic);
    }
    TabOrderChanged();
    Invalidate(client_);
}

void WebForm::TabOrderChanged() {
    if (!shown_)
        return;
    WebElement* first = ElementOf(events_.TabFrom(nullptr, false));
    WebElement* last = ElementOf(events_.TabFrom(nullptr, true));
    web_set_tab_ends(Id(), first ? first->Id() : 0, last ? last->Id() : 0);
}

void TabStopChanged(WebElement& control) {
    WebForm* form = control.Form();
    if (form && form != &control)
        form->TabOrderChanged();
}

bool WebForm::HasFocusedControl() const {
    return web_contains_focus(Id()) != 0;
}

void WebForm::SetBackgroundColor(Rgb color) {
    web_set_background(Id(), color);
}

// The neutral side tells only of graphic controls that have words for assistive technology.
void WebForm::Describe(const backend::DescribedGraphic& graphic) {
    const Rect& r = graphic.GraphicBounds();
    web_describe_graphic(Id(), KeyOf(graphic), graphic.GraphicVisible(),
                         graphic.GraphicName().c_str(), graphic.GraphicDescription().c_str(),
                         r.left, r.top, r.width, r.height);
}

void WebForm::GraphicChanged(const backend::DescribedGraphic& graphic, backend::GraphicChange) {
    Describe(graphic);
}

void WebForm::GraphicDestroyed(const backend::DescribedGraphic& graphic) {
    web_forget_graphic(Id(), KeyOf(graphic));
}

void WebForm::OnPageEvent(const PageEvent& event) {
    if (event.kind == PageEvent::Wheel)
        Wheel(event);
}

void WebForm::Wheel(const PageEvent& event) {
    if (WebElement* target = ElementOf(events_.WheelTarget()))
        target->OnPageEvent(event);
}

void WebForm::TabFrom(WebElement& from, bool backwards) {
    auto* source = dynamic_cast<backend::NativeControl*>(&from);
    if (WebElement* next = ElementOf(events_.TabFrom(source, backwards)))
        next->FocusByTab();
}

}  // namespace platform::web
