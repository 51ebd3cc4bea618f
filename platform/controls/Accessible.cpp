/*
 * Describes controls that have no widget of their own to assistive technology through Qt. One kind
 * of object stands for a single graphic control; the other extends Qt's object for the holder's
 * widget and numbers the graphic controls after the child widgets. Both keep only a reference and
 * read the control anew at each query, so no change has to be passed on to them. The index methods
 * of the holder's object must all count in the same order.
 */
#include "platform/controls/Accessible.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <vector>

#include "platform/controls/Control.h"

namespace platform {
namespace {

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

// The object is deleted with its control (see ~TGraphicControl), so the control is always there.
class GraphicAccessible : public QAccessibleInterface, public QAccessibleImageInterface {
public:
    explicit GraphicAccessible(TGraphicControl& control) : control_(control) {}

    bool isValid() const override { return true; }
    // Null because no QObject stands behind a graphic control; HolderAccessible::indexOfChild
    // tells graphics from widgets by this.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QWidget* holder = Holder();
        return holder ? holder->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        QWidget* holder = Holder();
        return holder ? QAccessible::queryAccessibleInterface(holder) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text which) const override {
        switch (which) {
            case QAccessible::Name:
                return ToQString(control_.AccessibleName());
            case QAccessible::Description:
                return ToQString(control_.AccessibleDescription());
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Only the corner is mapped, as the bounds are in the holder's client pixels: 30 × 40 at (10,
    // 20) in a holder whose client area starts at (100, 200) on the screen gives 30 × 40 at (110,
    // 220).
    QRect rect() const override {
        QWidget* holder = Holder();
        if (!holder)
            return {};
        const QRect bounds = control_.BoundsRect();
        return QRect(holder->mapToGlobal(bounds.topLeft()), bounds.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State state;
        QWidget* holder = Holder();
        // The control's own flag says nothing of its surroundings; the widget's isVisible is also
        // false when a window around it is hidden.
        state.invisible = !control_.Visible() || !holder || !holder->isVisible();
        return state;
    }

    // A picture's description is also what an image's description is asked for.
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast must come before the pointer turns into void*: the image interface is a second
        // base, so its address may differ from that of the object.
        return type == QAccessible::ImageInterface ? static_cast<QAccessibleImageInterface*>(this)
                                                   : nullptr;
    }
    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override { return control_.BoundsRect().size(); }
    QPoint imagePosition() const override { return rect().topLeft(); }

private:
    // Null while the control has no parent, so callers check it before use.
    QWidget* Holder() const { return control_.Parent() ? control_.Parent()->Handle() : nullptr; }

    TGraphicControl& control_;
};

class HolderAccessible : public QAccessibleWidget {
public:
    explicit HolderAccessible(TWinControl& holder)
        : QAccessibleWidget(holder.Handle()), holder_(holder) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(Graphics().size());
    }
    // Indexes below the widget count are Qt's, the rest count through Graphics(). With 3 child
    // widgets and 2 graphics, index 4 gives graphics[1] and index 5 gives null.
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const std::vector<TGraphicControl*> graphics = Graphics();
        const auto i = static_cast<std::size_t>(index - widgets);
        return i < graphics.size() ? graphics[i]->Accessible() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int found = QAccessibleWidget::indexOfChild(child);
        // A child with a QObject is not one of the graphics, so Qt's answer stands, even when it
        // is -1.
        if (found >= 0 || !child || child->object())
            return found;
        const std::vector<TGraphicControl*> graphics = Graphics();
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            // Compared by address, so this relies on Accessible() giving the same object each
            // time.
            if (graphics[i]->Accessible() == child)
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
        const std::vector<TGraphicControl*> graphics = Graphics();
        // Backwards, because painting runs forwards through the list and the last one painted lies
        // on top.
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            QAccessibleInterface* child = (*g)->Accessible();
            if (!child->state().invisible && child->rect().contains(x, y))
                return child;
        }
        return nullptr;
    }

private:
    // Keeps the holder's order, which gives both the child index and the stacking. A control that
    // gains its first text or loses its last one shifts the indexes of those after it.
    std::vector<TGraphicControl*> Graphics() const {
        std::vector<TGraphicControl*> graphics;
        for (TControl* c : holder_.Controls()) {
            auto* g = dynamic_cast<TGraphicControl*>(c);
            if (g && g->HasAccessibleText())
                graphics.push_back(g);
        }
        return graphics;
    }

    TWinControl& holder_;
};

}  // namespace

QAccessibleInterface* NewGraphicAccessible(TGraphicControl& control) {
    return new GraphicAccessible(control);
}

QAccessibleInterface* NewHolderAccessible(TWinControl& holder) {
    return new HolderAccessible(holder);
}

}  // namespace platform
