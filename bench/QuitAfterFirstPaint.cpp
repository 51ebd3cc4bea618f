// Linked into the start-up benchmark's copy of the program and into the bare reference window,
// never into the program itself. With CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 in the environment, once
// a top-level window has been painted whole for the first time, the process ends, so that a run
// times exec to the first complete paint. Qt calls the start-up function as soon as the
// application object exists, before the program's own code runs.
//
// With CIPHERDISK_BENCH_MILESTONES naming a file, it also appends one line to that file: the
// system clock, in nanoseconds since the epoch as `date +%s%N` gives them, when the window system
// first exposed a top-level window (the window is mapped and on the screen) and when that window's
// first complete paint had run. The runner takes the time before exec, so that both come out as
// times from exec, without the process's own ending.
#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>

namespace {

long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class FirstPaintWatcher : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Expose && exposed_ == 0) {
            auto* window = qobject_cast<QWindow*>(receiver);
            if (window && window->isTopLevel() && window->isExposed())
                exposed_ = Now();
        } else if (event->type() == QEvent::Paint && !done_) {
            auto* widget = qobject_cast<QWidget*>(receiver);
            const auto* paint = static_cast<QPaintEvent*>(event);
            if (widget && widget->isWindow() && paint->rect().contains(widget->rect())) {
                done_ = true;
                // Queued: the paint itself runs to its end first.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [this] { Finish(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void Finish() const {
        const long long painted = Now();
        const QByteArray path = qgetenv("CIPHERDISK_BENCH_MILESTONES");
        if (!path.isEmpty()) {
            if (std::FILE* file = std::fopen(path.constData(), "a")) {
                std::fprintf(file, "%lld %lld\n", exposed_, painted);
                std::fclose(file);
            }
        }
        QCoreApplication::exit(0);
    }

    long long exposed_ = 0;
    bool done_ = false;
};

void InstallWatcher() {
    if (qEnvironmentVariableIntValue("CIPHERDISK_QUIT_AFTER_FIRST_PAINT") != 1)
        return;
    auto* watcher = new FirstPaintWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatcher)
