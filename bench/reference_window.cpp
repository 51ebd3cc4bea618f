// The start-up and memory reference: a bare Qt window of the program's size with a slider and an
// edit box and nothing else. CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 ends it after its first paint, as
// the watcher in QuitAfterFirstPaint.cpp ends the benchmark's copy of the program.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "BareWindow.h"

namespace {
class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (!quit_)
            return;
        quit_ = false;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool quit_ = qEnvironmentVariableIntValue("CIPHERDISK_QUIT_AFTER_FIRST_PAINT") == 1;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    MakeBareWindow(window);
    window.show();
    return app.exec();
}
