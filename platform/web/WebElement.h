#pragma once

#include <string>

#include "platform/backend/NativeControls.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebPage.h"

namespace platform::web {

class WebBackend;
class WebForm;

// The native side of a control as the page holds it: one element, named by its number, which the
// message loop hands the events the user makes on it.
class WebElement {
public:
    int Id() const { return id_; }
    // The page's events on this element, in the order the user made them.
    virtual void OnPageEvent(const PageEvent& event) = 0;
    // The form this element lies in; null while it has no parent.
    virtual WebForm* Form() = 0;
    // The focus arrives by the Tab key.
    virtual void FocusByTab() { web_focus(id_, 0); }

protected:
    explicit WebElement(int id) : id_(id) {}
    ~WebElement() = default;

private:
    int id_;
};

// The element behind a native control of this back end, or null for another's.
WebElement* ElementOf(backend::NativeControl* control);

// A control's Tab stop, visibility or enabled state changed: its form's Tab order may end
// elsewhere.
void TabStopChanged(WebElement& control);

// What every native control of the page does alike, over its element.
template <class Base>
class WebNativeControl : public Base, public WebElement {
public:
    WebNativeControl(WebBackend& backend, int id);
    ~WebNativeControl() override;
    WebNativeControl(const WebNativeControl&) = delete;
    WebNativeControl& operator=(const WebNativeControl&) = delete;

    void SetParent(backend::NativeControl* parent) override {
        parent_ = ElementOf(parent);
        web_set_parent(Id(), parent_ ? parent_->Id() : 0);
    }
    void SetBounds(const Rect& bounds) override {
        web_set_bounds(Id(), bounds.left, bounds.top, bounds.width, bounds.height);
    }
    void SetVisible(bool visible) override {
        web_set_visible(Id(), visible);
        TabStopChanged(*this);
    }
    void SetFocus() override { web_focus(Id(), 0); }
    // The element draws itself.
    void Invalidate(const Rect&) override {}
    bool Focused() const override { return web_focused(Id()) != 0; }
    void SetTabStop(bool on) override {
        web_set_tab_stop(Id(), on);
        TabStopChanged(*this);
    }
    void SetEnabled(bool enabled) override {
        web_set_enabled(Id(), enabled);
        TabStopChanged(*this);
    }
    void SetFont(const backend::FontDescription& font) override {
        web_set_font(Id(), font.name.c_str(), font.pixelHeight);
    }
    void SetAccessibleName(const std::string& name) override {
        web_set_label(Id(), name.c_str());
    }
    void SetAccessibleDescription(const std::string& description) override {
        web_set_description(Id(), description.c_str());
    }

    WebForm* Form() override { return parent_ ? parent_->Form() : nullptr; }

protected:
    WebBackend& Backend() const { return backend_; }

private:
    WebBackend& backend_;
    WebElement* parent_ = nullptr;
};

template <class Base>
WebNativeControl<Base>::WebNativeControl(WebBackend& backend, int id)
    : WebElement(id), backend_(backend) {
    backend_.Register(*this);
}

template <class Base>
WebNativeControl<Base>::~WebNativeControl() {
    backend_.Unregister(*this);
    web_destroy(Id());
}

}  // namespace platform::web
