#pragma once

#include <QWidget>

#include "platform/qt/QtAccessible.h"
#include "platform/qt/QtPictureScratch.h"
#include "platform/qt/X11DestroyedWindow.h"

class TForm;

namespace platform::qt {

// The Qt window of a form: hands painting and close requests to the form, and a wheel turn to
// the control that has the focus.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form);

    TForm& Form() const { return form_; }
    GraphicAccessibles& Graphics() { return graphics_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TForm& form_;
    GraphicAccessibles graphics_;
    PictureScratch pictures_;
    X11DestroyedWindow destroyedWatch_;
};

}  // namespace platform::qt
