// The start-up and memory reference: a bare Qt window of the program's size with a slider and an
// edit box and nothing else. The watcher in QuitAfterFirstPaint.cpp, linked in as it is into the
// benchmark's copy of the program, ends it after its first complete paint.
#include <QApplication>
#include <QWidget>

#include "BareWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    MakeBareWindow(window);
    window.show();
    return app.exec();
}
