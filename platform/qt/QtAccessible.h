#pragma once

#include "platform/backend/NativeControls.h"

#include <QAccessible>
#include <map>

class QAccessibleInterface;
class QWidget;
class TWinControl;

namespace platform::qt {

// The accessible objects of the graphic controls a window paints: they have no widgets for Qt
// to describe, so each is made here, on first request, as a picture (role Graphic) at the
// control's place on the screen, named and described by the control's accessible texts, and
// invisible while the control or its window is hidden.
class GraphicAccessibles {
public:
    explicit GraphicAccessibles(QWidget& window) : window_(window) {}
    ~GraphicAccessibles();
    GraphicAccessibles(const GraphicAccessibles&) = delete;
    GraphicAccessibles& operator=(const GraphicAccessibles&) = delete;

    QAccessibleInterface* For(const backend::DescribedGraphic& control);
    // Tells assistive technology, if any is listening, that the control's object changed.
    void Notify(const backend::DescribedGraphic& control, QAccessible::Event change);
    void Forget(const backend::DescribedGraphic& control);

private:
    QWidget& window_;
    std::map<const backend::DescribedGraphic*, QAccessible::Id> ids_;
};

// Before the first window: makes Qt describe each form's window by an object that also lists, as
// its children after its child widgets, every graphic control of the form that carries an
// accessible name or description, in creation order.
void InstallFormAccessibility();

}  // namespace platform::qt
