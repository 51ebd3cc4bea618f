#include "platform/qt/QtApplication.h"

#include "platform/core/Guard.h"

namespace platform::qt {

QtApplication::QtApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the application object ends the loop: closing the main window calls Terminate.
    setQuitOnLastWindowClosed(false);
}

bool QtApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

}  // namespace platform::qt
