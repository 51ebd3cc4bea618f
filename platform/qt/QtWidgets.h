#pragma once

class QWidget;
class TWinControl;

namespace platform::qt {

// The Qt widget that is a windowed control's native window. For the Qt back end's own tests and
// tools, which drive the widgets as a user would.
QWidget* WidgetOf(const TWinControl& control);

}  // namespace platform::qt
