#pragma once

#include <QRect>
#include <QWidget>

#include "platform/controls/Control.h"
#include "platform/qt/QtWidgets.h"

// The Qt widget behind a windowed control, for tests that drive it as a user would.
template <class W = QWidget>
W* Widget(const TWinControl* control) {
    return static_cast<W*>(platform::qt::WidgetOf(control->Native()));
}

inline QRect QRectOf(const platform::Rect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}
