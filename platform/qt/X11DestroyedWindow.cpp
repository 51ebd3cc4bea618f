#include "platform/qt/X11DestroyedWindow.h"

#include <QCoreApplication>
#include <QWidget>
#include <cstdint>
#include <cstring>

namespace platform::qt {
namespace {

// The X protocol's DestroyNotify event: its code in the first byte (the top bit marks an event
// sent by a client), the destroyed window at byte 8.
constexpr std::uint8_t kDestroyNotify = 17;
constexpr std::size_t kWindowOffset = 8;

}  // namespace

X11DestroyedWindow::X11DestroyedWindow(QWidget& window, std::function<void()> destroyed)
    : window_(window), destroyed_(std::move(destroyed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11DestroyedWindow::~X11DestroyedWindow() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11DestroyedWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !destroyed_)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(message);
    if ((bytes[0] & 0x7F) != kDestroyNotify)
        return false;
    std::uint32_t destroyedId = 0;
    std::memcpy(&destroyedId, bytes + kWindowOffset, sizeof destroyedId);
    // A window the toolkit destroys itself is no longer its widget's once this arrives.
    if (window_.internalWinId() == 0 || destroyedId != window_.internalWinId())
        return false;
    const std::function<void()> destroyed = std::move(destroyed_);
    destroyed_ = nullptr;
    destroyed();
    return false;
}

}  // namespace platform::qt
