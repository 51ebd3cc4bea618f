// The suite on the Qt back end, driven as Qt's own tests drive widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/qt/QtWidgets.h"
#include "tests/conformance/SeamDriver.h"

namespace conformance {
namespace {

QWidget* WidgetOf(const TWinControl& control) {
    return platform::qt::WidgetOf(control.Native());
}

// Keys, text and the wheel go straight to a widget, whereas clicks go to the QWindow, where Qt
// applies a modal box's block. AnswerNextBox sends its keys to the QWindow too, for the same
// reason.
class QtDriver : public SeamDriver {
public:
    void Open(TForm& form) override {
        form.Show();
        QWidget* window = WidgetOf(form);
        window->activateWindow();
        // Runs the event loop until the window is active or the wait times out. The failure is
        // recorded without ending the test.
        if (!QTest::qWaitForWindowActive(window))
            ADD_FAILURE() << "the window did not become active";
        // Delivers what opening has left pending, so that the fixture's seen.clear() after Open
        // drops any report it causes.
        Flush();
    }
    void Press(TWinControl& control, Key key) override {
        QTest::keyClick(WidgetOf(control), QtKey(key));
    }
    void Type(TEdit& edit, const std::string& text) override {
        QTest::keyClicks(WidgetOf(edit), QString::fromStdString(text));
    }
    void Wheel(TForm& form) override {
        QWidget* window = WidgetOf(form);
        // Above and left of the suite's controls, the nearest of which starts at (40, 40).
        const QPointF at(2, 2);
        // Qt counts the angle in eighths of a degree: 120 is one notch of 15 degrees, and the
        // minus sign turns it towards the user.
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &wheel);
    }
    // Through the window system's entry, as the platform delivers a click, so that a window that
    // a box blocks does not take it.
    void Click(TWinControl& control, int x, int y) override {
        QWidget* widget = WidgetOf(control);
        // The QWindow takes window coordinates: (415, 18) in a slider at (23, 480) becomes (438,
        // 498).
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(widget->window(), QPoint(x, y)));
    }
    // The box's own loop runs a timer until the box is the modal window.
    void AnswerNextBox(TWinControl& control, int x, int y) override {
        TWinControl* behind = &control;
        // Has no parent, so it lives until the tick that finds the box deletes it.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, behind, x, y] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible())
                return;
            // Stopped before any input is sent, since sending it can process events and a further
            // tick would answer twice. deleteLater is needed because the timer is still emitting
            // its signal.
            timer->stop();
            timer->deleteLater();
            Click(*behind, x, y);
            QTest::keyClick(WidgetOf(*behind)->window()->windowHandle(), Qt::Key_Right);
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        timer->start();
    }
    // Twice: what a paint defers is a timer of the next turn.
    void Flush() override {
        for (int turn = 0; turn < 2; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    std::string SelectedText(TEdit& edit) override {
        // Null for a widget that is not a QLineEdit, which then reads as no selection.
        auto* box = qobject_cast<QLineEdit*>(WidgetOf(edit));
        return box ? box->selectedText().toStdString() : std::string();
    }
    std::vector<std::uint32_t> Grab(TForm& form, const platform::Rect& area) override {
        // grab renders the widget and its children to a pixmap, in device pixels: the suite's
        // check of width times height holds at a device pixel ratio of 1.
        const QImage shot = WidgetOf(form)
                                ->grab(QRect(area.left, area.top, area.width, area.height))
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < shot.height(); ++y) {
            // Format_RGB32 keeps 0xFF in the top byte, so the mask turns 0xFFDEC68D into the
            // 0xDEC68D the suite compares with.
            for (int x = 0; x < shot.width(); ++x)
                pixels.push_back(shot.pixel(x, y) & 0x00FFFFFFu);
        }
        return pixels;
    }

private:
    static Qt::Key QtKey(Key key) {
        switch (key) {
            case Key::Left:
                return Qt::Key_Left;
            case Key::Right:
                return Qt::Key_Right;
            case Key::Up:
                return Qt::Key_Up;
            case Key::Down:
                return Qt::Key_Down;
            case Key::PageUp:
                return Qt::Key_PageUp;
            case Key::PageDown:
                return Qt::Key_PageDown;
            case Key::Home:
                return Qt::Key_Home;
            case Key::End:
                return Qt::Key_End;
            case Key::Tab:
                return Qt::Key_Tab;
            case Key::ShiftTab:
                // Qt reports Shift+Tab as a key of its own, so Press needs no modifier.
                return Qt::Key_Backtab;
        }
        return Qt::Key_unknown;
    }
};

}  // namespace

std::unique_ptr<SeamDriver> MakeSeamDriver() {
    return std::make_unique<QtDriver>();
}

}  // namespace conformance
