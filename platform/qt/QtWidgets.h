#pragma once

class QWidget;

namespace platform::backend {
class NativeControl;
}

namespace platform::qt {

// The Qt widget that is a windowed control's native window (`control.Native()`). For the Qt back
// end's own tests and tools, which drive the widgets as a user would.
QWidget* WidgetOf(const backend::NativeControl& native);

}  // namespace platform::qt
