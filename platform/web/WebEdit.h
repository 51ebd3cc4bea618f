#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/web/WebElement.h"

namespace platform::web {

// The box: the browser's single-line text input. It tells of every change the user makes (typing,
// pasting, assistive technology), never of a text the program sets, and selects its whole text
// when Tab brings the focus.
class WebEdit : public WebNativeControl<backend::NativeEdit> {
public:
    WebEdit(WebBackend& backend, backend::EditEvents& events);

    void SetText(std::string_view utf8) override;
    void SetMaxLength(int characters) override;
    void FocusByTab() override { web_focus(Id(), 1); }
    void OnPageEvent(const PageEvent& event) override;

    // The text the box shows, and the part of it selected.
    std::string Text() const;
    std::string SelectedText() const;

private:
    backend::EditEvents& events_;
};

}  // namespace platform::web
