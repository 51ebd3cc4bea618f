#pragma once

class QAccessibleInterface;
class TGraphicControl;
class TWinControl;

namespace platform {

// A new accessible object for a graphic control, which has no widget for Qt to describe: a
// picture (role Graphic) at the control's place on the screen, named and described by the
// control's accessible texts, and invisible while the control or its window is hidden. The
// caller registers it with QAccessible, which then owns it.
QAccessibleInterface* NewGraphicAccessible(TGraphicControl& control);

// A new accessible object for the widget of a control that holds graphic controls: Qt's own
// object for the widget, whose children are its child widgets, followed by each graphic control
// the holder holds that carries an accessible name or description, in creation order.
QAccessibleInterface* NewHolderAccessible(TWinControl& holder);

}  // namespace platform
