/*
 * Presents a form's window to assistive technology as its child widgets followed by the pictures
 * it paints. The factory makes a FormAccessible for a FormWindow; where pictures matter, that
 * object asks the form's events for the current list and gets each picture's object from the
 * window's GraphicAccessibles. The map there creates an object on first request, registers it with
 * Qt and later finds it by id, so a control keeps one object until Forget. Forget has to run
 * before the control is destroyed, because the object holds a reference to it.
 */
#include "platform/qt/QtAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <vector>

#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtNativeControl.h"

namespace platform::qt {
namespace {

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

// Deleted with its control (GraphicAccessibles::Forget), so the control is always there.
class GraphicAccessible : public QAccessibleInterface, public QAccessibleImageInterface {
public:
    GraphicAccessible(const backend::DescribedGraphic& control, QWidget& window)
        : control_(control), window_(window) {}

    bool isValid() const override { return true; }
    // No QObject stands behind a picture; FormAccessible::indexOfChild relies on this null to tell
    // pictures from widgets.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_.window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&window_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text which) const override {
        switch (which) {
            case QAccessible::Name:
                return ToQString(control_.GraphicName());
            case QAccessible::Description:
                return ToQString(control_.GraphicDescription());
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const QRect bounds = ToQRect(control_.GraphicBounds());
        // Only the corner is mapped, the size stays: bounds at (10, 20) in a window whose origin
        // is at (100, 200) on the screen give (110, 220).
        return QRect(window_.mapToGlobal(bounds.topLeft()), bounds.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !control_.GraphicVisible() || !window_.isVisible();
        return state;
    }

    // A picture's description is also what an image's description is asked for.
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The image interface is a second base with an address of its own, so the cast must come
        // before the pointer turns into void*; a plain `this` would point at the wrong base.
        return type == QAccessible::ImageInterface ? static_cast<QAccessibleImageInterface*>(this)
                                                   : nullptr;
    }
    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override { return ToQRect(control_.GraphicBounds()).size(); }
    QPoint imagePosition() const override { return rect().topLeft(); }

private:
    const backend::DescribedGraphic& control_;
    QWidget& window_;
};

class FormAccessible : public QAccessibleWidget {
public:
    // A top-level window is a frame to assistive technology, as a window manager shows it.
    explicit FormAccessible(FormWindow& window)
        : QAccessibleWidget(&window, window.isWindow() ? QAccessible::Window : QAccessible::Client),
          window_(window) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(Graphics().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const std::vector<const backend::DescribedGraphic*> graphics = Graphics();
        // Past the widgets the index counts pictures: with 3 widgets, index 4 is graphics[1]. The
        // difference cannot be negative here, and an index past the last picture gives null.
        const auto i = static_cast<std::size_t>(index - widgets);
        return i < graphics.size() ? window_.Graphics().For(*graphics[i]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int found = QAccessibleWidget::indexOfChild(child);
        // The base class knows only widgets, so a child it does not find is looked for among the
        // pictures only if it has no QObject.
        if (found >= 0 || !child || child->object())
            return found;
        const std::vector<const backend::DescribedGraphic*> graphics = Graphics();
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            // Comparing pointers works because For returns the same object for a control each
            // time; it also makes the objects not yet asked for.
            if (window_.Graphics().For(*graphics[i]) == child)
                return QAccessibleWidget::childCount() + static_cast<int>(i);
        }
        return -1;
    }

    // The windowed controls lie above the pictures, and a picture above those painted before
    // it; what is hidden is not there to be found.
    QAccessibleInterface* childAt(int x, int y) const override {
        const int widgets = QAccessibleWidget::childCount();
        for (int i = 0; i < widgets; ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && !child->state().invisible && child->rect().contains(x, y))
                return child;
        }
        const std::vector<const backend::DescribedGraphic*> graphics = Graphics();
        // Walked from the back, so that of two overlapping pictures the one painted later is
        // found.
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            QAccessibleInterface* child = window_.Graphics().For(**g);
            if (!child->state().invisible && child->rect().contains(x, y))
                return child;
        }
        return nullptr;
    }

private:
    // Fetched anew for each question and not kept, so a picture's index holds only as long as the
    // form's list and its widget count stay the same.
    std::vector<const backend::DescribedGraphic*> Graphics() const {
        return window_.Events().DescribedGraphics();
    }

    FormWindow& window_;
};

// Qt asks the factories for the accessible object of each widget it meets.
QAccessibleInterface* FormWindowAccessible(const QString&, QObject* object) {
    // Null for other objects lets Qt go on to its other factories.
    auto* window = dynamic_cast<FormWindow*>(object);
    return window ? new FormAccessible(*window) : nullptr;
}

}  // namespace

// The objects live in Qt's cache, not in this map, and refer to the window, so they are deleted by
// id when the map goes.
GraphicAccessibles::~GraphicAccessibles() {
    for (const auto& [control, id] : ids_)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* GraphicAccessibles::For(const backend::DescribedGraphic& control) {
    auto it = ids_.find(&control);
    if (it == ids_.end()) {
        // Registering hands the object to Qt's cache; the map keeps only the id.
        const QAccessible::Id id =
            QAccessible::registerAccessibleInterface(new GraphicAccessible(control, window_));
        it = ids_.emplace(&control, id).first;
    }
    return QAccessible::accessibleInterface(it->second);
}

void GraphicAccessibles::Notify(const backend::DescribedGraphic& control,
                                QAccessible::Event change) {
    // Without a listener there is no one to tell.
    if (!QAccessible::isActive())
        return;
    // The event needs an object to carry, so For makes one here if the control was never asked
    // about.
    QAccessibleEvent event(For(control), change);
    QAccessible::updateAccessibility(&event);
}

void GraphicAccessibles::Forget(const backend::DescribedGraphic& control) {
    const auto it = ids_.find(&control);
    if (it == ids_.end())
        return;
    QAccessible::deleteAccessibleInterface(it->second);
    // The key is the control's address: an entry left behind would give a later control at the
    // same address the id of a deleted object.
    ids_.erase(it);
}

// The static's initializer runs once, so a repeated call does not install the factory again.
void InstallFormAccessibility() {
    // Once Qt has made a window's accessible object it keeps it, so this comes first.
    static const bool installed = [] {
        QAccessible::installFactory(&FormWindowAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace platform::qt
