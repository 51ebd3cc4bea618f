#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/graphics/PaintBuffer.h"
#include "platform/web/WebElement.h"

namespace platform::web {

// A top-level window on the page: a block at the page's top-left corner as large as its client
// area, painted on one canvas that copies pixels exactly; the page itself takes the window's
// colour beyond it, and cuts it off without scroll bars when the page is smaller. Its caption is
// the document's title. Marked areas are painted together, once no input waits.
class WebForm : public WebNativeControl<backend::NativeForm> {
public:
    WebForm(WebBackend& backend, backend::FormEvents& events);
    ~WebForm() override;

    // A form stays at the top of the page.
    void SetParent(backend::NativeControl*) override {}
    void SetBounds(const Rect& bounds) override;
    void SetVisible(bool visible) override;
    void SetFocus() override {}
    // A page's window is no Tab stop itself: Tab goes to its controls and from them out of the
    // page.
    void SetTabStop(bool) override {}
    void Invalidate(const Rect& area) override;
    void GraphicChanged(const backend::DescribedGraphic& graphic,
                        backend::GraphicChange change) override;
    void GraphicDestroyed(const backend::DescribedGraphic& graphic) override;

    void SetCaption(const std::string& caption) override;
    void Show(backend::WindowState state) override;
    bool HasFocusedControl() const override;
    void SetBackgroundColor(Rgb color) override;

    void OnPageEvent(const PageEvent& event) override;
    WebForm* Form() override { return this; }

    // Paints the marked area now.
    void Paint();
    // Tab (Shift+Tab: `backwards`) in one of its controls: the focus goes where the form says.
    void TabFrom(WebElement& from, bool backwards);
    // A wheel turn that no control under the pointer took goes where the form says.
    void Wheel(const PageEvent& event);
    // Tells the page which of its controls end the Tab order, once the form is shown and
    // whenever a control's state that the order depends on has changed.
    void TabOrderChanged();

private:
    void Describe(const backend::DescribedGraphic& graphic);

    backend::FormEvents& events_;
    Rect client_;
    PaintBuffer buffer_;
    bool shown_ = false;
};

}  // namespace platform::web
