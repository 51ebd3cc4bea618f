#pragma once

#include <QWidget>

#include "platform/backend/Inbound.h"
#include "platform/qt/QtAccessible.h"
#include "platform/qt/QtPictureScratch.h"
#include "platform/qt/X11DestroyedWindow.h"

namespace platform::qt {

// The Qt window of a form: reports painting, close requests, the Tab key and a wheel turn that
// no control took to the form, and carries out what it answers.
class FormWindow : public QWidget {
public:
    explicit FormWindow(backend::FormEvents& events);

    backend::FormEvents& Events() const { return events_; }
    GraphicAccessibles& Graphics() { return graphics_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    backend::FormEvents& events_;
    bool passingWheelOn_ = false;
    GraphicAccessibles graphics_;
    PictureScratch pictures_;
    X11DestroyedWindow destroyedWatch_;
};

}  // namespace platform::qt
