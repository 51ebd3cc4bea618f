// Linked into the start-up benchmark's copy of the program, never into the program itself: once
// a top-level window has been painted whole for the first time, the program ends, so that a run
// times exec to the first complete paint. Qt calls the start-up function as soon as the
// application object exists, before the program's own code runs.
#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>

namespace {

class FirstPaintWatcher : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            auto* widget = qobject_cast<QWidget*>(receiver);
            const auto* paint = static_cast<QPaintEvent*>(event);
            if (widget && widget->isWindow() && paint->rect().contains(widget->rect())) {
                done_ = true;
                // Queued: the paint itself runs to its end first.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

void InstallWatcher() {
    auto* watcher = new FirstPaintWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatcher)
