#pragma once

#include <QApplication>

namespace platform::qt {

// The Qt application under the application object. Its notify is the last net: anything that
// escapes a guarded call is reported there rather than unwinding into Qt.
class QtApplication : public QApplication {
public:
    QtApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform::qt
