// The start-up and memory reference: a bare Qt window of the program's size with a slider and an
// edit box and nothing else. CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 ends it after its first paint, as
// the watcher in QuitAfterFirstPaint.cpp ends the benchmark's copy of the program.
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QWidget>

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
    window.resize(528, 582);
    auto* slider = new QSlider(Qt::Horizontal, &window);
    slider->setGeometry(23, 480, 475, 45);
    slider->setRange(1, 49);
    slider->setValue(25);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    auto* box = new QLineEdit(QStringLiteral("1"), &window);
    box->setGeometry(240, 518, 49, 21);
    window.show();
    return app.exec();
}
