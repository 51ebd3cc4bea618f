#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {

// The graphic controls a form paints, as Active Accessibility children of its client area:
// after the system's own children (the child windows), one object a graphic, in the order they
// are painted, each with the role of a graphic, its name and its description; a hidden one is
// there with the invisible state, as the other back ends show it. UI Automation clients reach
// them through the system's bridge from these objects.
//
// Nothing is made before a reader asks: the form's client object is built at WM_GETOBJECT, and a
// graphic's words are read when the reader asks for them. An object a reader keeps outlives the
// graphic and the form safely, answering that it is gone.
class GraphicAccessibles {
public:
    GraphicAccessibles(HWND form, backend::FormEvents& events);
    ~GraphicAccessibles();
    GraphicAccessibles(const GraphicAccessibles&) = delete;
    GraphicAccessibles& operator=(const GraphicAccessibles&) = delete;

    // The answer to WM_GETOBJECT for the client area (OBJID_CLIENT).
    LRESULT AnswerClientObject(WPARAM wParam);
    // Tells the readers that have seen the graphic of its change; no one else is told.
    void Notify(const backend::DescribedGraphic& graphic, backend::GraphicChange change);
    void Forget(const backend::DescribedGraphic& graphic);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::win32
