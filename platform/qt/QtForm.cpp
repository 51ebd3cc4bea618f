#include "platform/qt/QtForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtNativeControl.h"

namespace platform::qt {

FormWindow::FormWindow(backend::FormEvents& events)
    : events_(events),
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
    events_.Paint(canvas, {r.x(), r.y(), r.width(), r.height()});
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    events_.CloseRequested();
}

// A wheel turn that no control under the pointer took goes where the form says; at the slider's
// ends Qt passes it back up, and it ends here unused.
void FormWindow::wheelEvent(QWheelEvent* event) {
    auto* holder = dynamic_cast<WidgetHolder*>(events_.WheelTarget());
    QWidget* target = holder ? holder->Widget() : nullptr;
    if (!target || passingWheelOn_) {
        event->ignore();
        return;
    }
    QWheelEvent copy(event->position(), event->globalPosition(), event->pixelDelta(),
                     event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                     event->inverted(), event->source());
    passingWheelOn_ = true;
    QCoreApplication::sendEvent(target, &copy);
    passingWheelOn_ = false;
    event->setAccepted(copy.isAccepted());
}

// Tab and Shift+Tab go where the form says.
bool FormWindow::focusNextPrevChild(bool next) {
    auto* holder = dynamic_cast<WidgetHolder*>(events_.TabFrom(NativeOf(focusWidget()), !next));
    if (holder && holder->Widget())
        holder->Widget()->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

namespace {

class NativeFormWindow : public QtNativeControl<backend::NativeForm, FormWindow> {
public:
    explicit NativeFormWindow(backend::FormEvents& events)
        : QtNativeControl(new FormWindow(events)) {}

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

    void GraphicChanged(const backend::DescribedGraphic& graphic,
                        backend::GraphicChange change) override {
        using backend::GraphicChange;
        const QAccessible::Event event = change == GraphicChange::Shown    ? QAccessible::ObjectShow
                                         : change == GraphicChange::Hidden ? QAccessible::ObjectHide
                                         : change == GraphicChange::NameChanged
                                             ? QAccessible::NameChanged
                                             : QAccessible::DescriptionChanged;
        Typed()->Graphics().Notify(graphic, event);
    }
    void GraphicDestroyed(const backend::DescribedGraphic& graphic) override {
        Typed()->Graphics().Forget(graphic);
    }
};

}  // namespace

std::unique_ptr<backend::NativeForm> MakeNativeForm(backend::FormEvents& events) {
    InstallFormAccessibility();
    return std::make_unique<NativeFormWindow>(events);
}

}  // namespace platform::qt
