#include "platform/qt/QtForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/controls/Form.h"
#include "platform/core/Guard.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtNativeControl.h"

namespace platform::qt {

FormWindow::FormWindow(TForm& form)
    : form_(form),
      graphics_(*this),
      // A window that another client destroyed ends as a closed one does.
      destroyedWatch_(*this, [this] { close(); }) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // The window itself never takes the focus: Tab cycles through its controls only.
    setFocusPolicy(Qt::NoFocus);
}

void FormWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QtCanvas canvas(painter, pictures_);
    const QRect r = event->rect();
    platform::GuardedPaint([&] {
        form_.PaintWindow(canvas, {r.x(), r.y(), r.width(), r.height()});
    });
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    platform::Guarded([&] { form_.Close(); });
}

// A wheel turn over the window goes to the control that has the focus, which for the slider
// turns it; at the slider's ends Qt passes the event on, and it ends here unused.
void FormWindow::wheelEvent(QWheelEvent* event) {
    QWidget* focus = focusWidget();
    if (!focus || focus == this) {
        event->ignore();
        return;
    }
    QWheelEvent copy(event->position(), event->globalPosition(), event->pixelDelta(),
                     event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                     event->inverted(), event->source());
    QCoreApplication::sendEvent(focus, &copy);
    event->setAccepted(copy.isAccepted());
}

namespace {

class NativeFormWindow : public QtNativeControl<backend::NativeForm, FormWindow> {
public:
    explicit NativeFormWindow(TForm& form) : QtNativeControl(new FormWindow(form)) {}

    // The window itself never takes the focus: Tab cycles through its controls only.
    void SetTabStop(bool) override {}
    // Only the size: the system chooses where the window stands.
    void SetBounds(const Rect& bounds) override { Typed()->resize(bounds.width, bounds.height); }
    void SetCaption(const std::string& caption) override {
        Typed()->setWindowTitle(QString::fromStdString(caption));
    }
    void CreateWindowNow() override { Typed()->winId(); }
    void Show(backend::WindowState state) override {
        FormWindow* window = Typed();
        switch (state) {
            case backend::WindowState::Maximized:
                window->showMaximized();
                break;
            case backend::WindowState::Minimized:
                window->setAttribute(Qt::WA_ShowWithoutActivating);
                window->showMinimized();
                break;
            case backend::WindowState::Normal:
                window->showNormal();
                break;
        }
    }
    bool HasFocusedControl() const override { return Typed()->focusWidget() != nullptr; }

    void GraphicChanged(TGraphicControl& control, backend::GraphicChange change) override {
        using backend::GraphicChange;
        const QAccessible::Event event = change == GraphicChange::Shown    ? QAccessible::ObjectShow
                                         : change == GraphicChange::Hidden ? QAccessible::ObjectHide
                                         : change == GraphicChange::NameChanged
                                             ? QAccessible::NameChanged
                                             : QAccessible::DescriptionChanged;
        Typed()->Graphics().Notify(control, event);
    }
    void GraphicDestroyed(TGraphicControl& control) override {
        Typed()->Graphics().Forget(control);
    }
};

}  // namespace

std::unique_ptr<backend::NativeForm> MakeNativeForm(TForm& form) {
    InstallFormAccessibility();
    return std::make_unique<NativeFormWindow>(form);
}

}  // namespace platform::qt
