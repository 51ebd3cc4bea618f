#include "platform/web/WebEdit.h"

#include "platform/web/WebForm.h"

namespace platform::web {

WebEdit::WebEdit(WebBackend& backend, backend::EditEvents& events)
    : WebNativeControl(backend, web_create_edit()), events_(events) {}

void WebEdit::SetText(std::string_view utf8) {
    // Setting an input's value from a script raises no input event.
    web_set_text(Id(), std::string(utf8).c_str());
}

void WebEdit::SetMaxLength(int characters) {
    web_set_max_length(Id(), characters);
}

std::string WebEdit::Text() const {
    return TakeString(web_get_text(Id()));
}

std::string WebEdit::SelectedText() const {
    return TakeString(web_selection(Id()));
}

void WebEdit::OnPageEvent(const PageEvent& event) {
    if (event.kind == PageEvent::TextInput) {
        events_.TextChanged(Text());
    } else if (event.kind == PageEvent::Key && event.a == PageEvent::Tab) {
        if (WebForm* form = Form())
            form->TabFrom(*this, event.b != 0);
    } else if (event.kind == PageEvent::Wheel) {
        // A box has no use for the wheel: it goes where the form says.
        if (WebForm* form = Form())
            form->Wheel(event);
    }
}

}  // namespace platform::web
