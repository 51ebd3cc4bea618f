#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace platform::qt {

// Another X11 client may destroy a window of the program (xdotool windowclose, a window
// manager's kill), and the toolkit goes on as though the window were still there. While this
// object lives, that calls `destroyed` once; on other platforms it never fires.
class X11DestroyedWindow : public QAbstractNativeEventFilter {
public:
    X11DestroyedWindow(QWidget& window, std::function<void()> destroyed);
    ~X11DestroyedWindow() override;
    X11DestroyedWindow(const X11DestroyedWindow&) = delete;
    X11DestroyedWindow& operator=(const X11DestroyedWindow&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    std::function<void()> destroyed_;
};

}  // namespace platform::qt
