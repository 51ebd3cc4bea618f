// The main window as the stored layout and the construction step make it.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

#include "tests/support/OpenWindow.h"
#include "tests/support/Reference.h"
#include "tests/support/Widgets.h"

namespace {

// Checks the main window while still hidden, then shown and put through keys, a paste, resizing
// and closing. The two fixtures differ in whether the window is already showing when a test body
// starts. Values are read both from the form's controls and from the Qt widgets behind them, and
// painted results are compared pixel by pixel with reference pictures. The test with broken
// picture data starts hidden, so that it can load the data before the first paint.
class Window : public OpenWindow {};

class BuiltWindow : public OpenWindow {
protected:
    // The constructor runs before googletest calls SetUp, so the flag is already in place when the
    // window is set up.
    BuiltWindow() { showWindow = false; }
};

TEST_F(BuiltWindow, StandsAsTheLayoutAndTheConstructionStepLeaveIt) {
    EXPECT_EQ(Form1->Name(), "Form1");
    EXPECT_EQ(Form1->Caption(), " Halvorn Silver Cipher Disk - Ostravi's \"Rodazirir\" dated 1665");
    EXPECT_EQ(Form1->ClientWidth(), 528);
    EXPECT_EQ(Form1->ClientHeight(), 582);

    EXPECT_EQ(QRectOf(Form1->Image25->BoundsRect()), QRect(23, 23, 479, 432));
    EXPECT_TRUE(Form1->Image25->Visible());
    // Entry k - 1 belongs to disk k. The pictures differ by a few pixels but share one top left
    // corner. The second dozen repeats the first except at 20, which is 323 by 326 where 8 is 322
    // by 325.
    const QSize sizes[] = {{327, 323}, {326, 323}, {323, 322}, {324, 326}, {322, 324}, {323, 326},
                           {323, 327}, {322, 325}, {322, 323}, {326, 324}, {324, 322}, {326, 323},
                           {327, 323}, {326, 323}, {323, 322}, {324, 326}, {322, 324}, {323, 326},
                           {323, 327}, {323, 326}, {322, 323}, {326, 324}, {324, 322}, {326, 323}};
    for (int k = 1; k <= 24; ++k) {
        EXPECT_EQ(QRectOf(Disk(k)->BoundsRect()), QRect(QPoint(97, 76), sizes[k - 1])) << k;
        EXPECT_EQ(Disk(k)->Visible(), k == 1) << k;
    }
    EXPECT_EQ(QRectOf(Form1->TrackBar1->BoundsRect()), QRect(23, 480, 475, 45));
    EXPECT_EQ(Form1->TrackBar1->Min(), 1);
    EXPECT_EQ(Form1->TrackBar1->Max(), 49);
    // The middle of 1 to 49 leaves 24 moves either way. It folds to step (25 - 1) % 24 + 1 = 1,
    // which is why disk 1 is the visible one and the box reads "1".
    EXPECT_EQ(Form1->TrackBar1->Position(), 25);
    EXPECT_TRUE(Form1->TrackBar1->OnChange());
    EXPECT_EQ(QRectOf(Form1->Edit1->BoundsRect()), QRect(240, 518, 49, 21));
    EXPECT_EQ(Form1->Edit1->Text(), "1");
    EXPECT_EQ(Widget(Form1)->isVisible(), false);
}

TEST_F(Window, ShowsTheScanWithTheInnerDiskAtItsPrintedPlace) {
    // The arguments are the step, the client size, the scan's corner and the disk's corner. The
    // comparison stops at row 480, where the slider begins.
    const QImage expected = reference::Composite(1, {528, 582}, {23, 23}, {97, 76});
    // Everything above the slider: the window colour, the scan and the disk, pixel for pixel.
    EXPECT_EQ(reference::DifferingPixels(Client(), expected, QRect(0, 0, 528, 480)), 0);
    EXPECT_EQ(Form1->Edit1->Text(), "1");
    EXPECT_EQ(VisibleDisks(), std::vector<int>{1});
}

TEST_F(Window, HasTheSettingsAUserSees) {
    auto* slider = Widget<QSlider>(Form1->TrackBar1);
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(slider->tickInterval(), 1);
    EXPECT_EQ(slider->singleStep(), 1);
    EXPECT_EQ(slider->pageStep(), 2);
    EXPECT_EQ(slider->value(), 25);

    auto* box = Widget<QLineEdit>(Form1->Edit1);
    EXPECT_FALSE(box->isReadOnly());
    // Bounded on purpose: a paste of megabytes would freeze the window.
    EXPECT_EQ(box->maxLength(), 32767);
    EXPECT_TRUE(box->hasFrame());

    QWidget* window = Widget(Form1);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral(" Halvorn Silver Cipher Disk - Ostravi's \"Rodazirir\" dated 1665"));
    // The box lies above the slider where they overlap.
    EXPECT_EQ(window->childAt(260, 521), box);
    // Row 521 crosses both controls: the slider covers rows 480 to 524 and the box starts at 518.
    // Column 260 is inside both, while column 100 is left of the box, which starts at 240.
    EXPECT_EQ(window->childAt(100, 521), slider);
}

// A JPEG whose header reads but whose data cannot be decoded: the quantisation table of its first
// DQT segment is numbered 2, which no component uses.
std::vector<std::uint8_t> UndecodableJpegRecord() {
    QFile file(QStringLiteral(CIPHERDISK_SOURCE_DIR "/tests/codecs/data/mixed.jpg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray jpeg = file.readAll();
    const qsizetype dqt = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    EXPECT_GT(dqt, 0);
    // Two marker bytes and two length bytes come before this one, whose high half is the precision
    // and low half the table number. 0x02 therefore means 8-bit entries for table 2, and the
    // segment keeps its length.
    jpeg[dqt + 4] = 0x02;
    const std::string type = "TJPEGImage";
    // The record is a length byte, the class name, the data size in four bytes with the lowest
    // first, then the data. "TJPEGImage" has 10 letters, so the JPEG starts at offset 1 + 10 + 4 =
    // 15.
    std::vector<std::uint8_t> record{static_cast<std::uint8_t>(type.size())};
    record.insert(record.end(), type.begin(), type.end());
    for (int i = 0; i < 4; ++i)
        record.push_back(static_cast<std::uint8_t>(jpeg.size() >> (8 * i)));
    record.insert(record.end(), jpeg.begin(), jpeg.end());
    return record;
}

TEST_F(BuiltWindow, APictureThatFailsToDrawIsReportedOnceAndTheOthersAreStillDrawn) {
    // Loading must succeed here, because only the header is readable; the failure has to come from
    // the first paint, after Show.
    Form1->Image25->ReadPictureData(UndecodableJpegRecord());
    Form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget(Form1)));
    const QImage shot = Client();
    QTest::qWait(50);  // the report is made from the loop, after the paint
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text.rfind("JPEG error #", 0), 0u) << recorder.boxes[0].text;

    // The inner disk is drawn over the window colour, where the scan would have been.
    const QImage disk = reference::InnerDisk(1);
    int differing = 0;
    for (int y = 0; y < disk.height(); ++y) {
        for (int x = 0; x < disk.width(); ++x) {
            const QRgb own = disk.pixel(x, y) & 0xFFFFFF;
            // Pure red marks the see-through pixels of the disk, so there the window colour
            // 0xDEC68D, which is (222, 198, 141), must show. Alpha is masked off on both sides.
            const QRgb want = own == 0xFF0000 ? 0xDEC68D : own;
            differing += (shot.pixel(97 + x, 76 + y) & 0xFFFFFF) != want;
        }
    }
    EXPECT_EQ(differing, 0);

    // Later paints report nothing more.
    Widget(Form1)->repaint();
    // The repaint is immediate but a report would wait for the loop, so the loop has to run before
    // the count means anything.
    QTest::qWait(50);
    EXPECT_EQ(recorder.boxes.size(), 1u);
}

TEST_F(Window, AHugePasteIntoTheBoxStopsAtItsLengthAndChangesNothingElse) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Widget(Form1)));
    auto* box = Widget<QLineEdit>(Form1->Edit1);
    QApplication::clipboard()->setText(QString(5 << 20, QLatin1Char('7')));
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text().size(), 32767);
    EXPECT_EQ(Form1->Edit1->Text().size(), 32767u);
    // Text in the box does not turn the disk; only the slider does.
    EXPECT_EQ(VisibleDisks(), std::vector<int>{1});
    // The next move of the slider replaces it with the step.
    Form1->TrackBar1->SetFocus();
    QTest::keyClick(Widget(Form1->TrackBar1), Qt::Key_Right);
    EXPECT_EQ(Form1->Edit1->Text(), "2");
}

TEST_F(Window, TheSliderHasTheFocusAndTabGoesToTheBoxSelectingItsText) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Widget(Form1)));
    auto* box = Widget<QLineEdit>(Form1->Edit1);
    EXPECT_TRUE(Form1->TrackBar1->Focused());
    box->setText("12345");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Form1->Edit1->Focused());
    EXPECT_EQ(box->selectedText(), "12345");
    // The slider and the box are the only two stops, so Tab and Backtab both lead from one to the
    // other.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Form1->TrackBar1->Focused());
    EXPECT_FALSE(box->hasSelectedText());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(Form1->Edit1->Focused());
}

TEST_F(Window, ResizingShowsTheWindowColourAndMovesNothing) {
    Widget(Form1)->resize(700, 650);
    QImage shot = Client();
    EXPECT_EQ(shot.size(), QSize(700, 650));
    // This point is outside the original 528 by 582 area. The next one is inside it, but right of
    // the scan, which ends at 23 + 479 = 502.
    EXPECT_EQ(shot.pixel(650, 600), qRgb(222, 198, 141));
    EXPECT_EQ(shot.pixel(520, 300), qRgb(222, 198, 141));
    EXPECT_EQ(QRectOf(Form1->Image25->BoundsRect()), QRect(23, 23, 479, 432));
    EXPECT_EQ(QRectOf(Form1->TrackBar1->BoundsRect()), QRect(23, 480, 475, 45));

    // Smaller: the content is cut off at the right and the bottom; nothing scrolls.
    Widget(Form1)->resize(300, 200);
    shot = Client();
    const QImage expected = reference::Composite(1, {300, 200}, {23, 23}, {97, 76});
    // The slider starts at row 480, below this window's bottom edge, so the whole client area can
    // be compared.
    EXPECT_EQ(reference::DifferingPixels(shot, expected, QRect(0, 0, 300, 200)), 0);
}

TEST_F(Window, ClosingItEndsTheApplication) {
    // The close is queued so that it happens inside the loop that Run starts. Run returns only if
    // closing ends that loop.
    QTimer::singleShot(0, [] { Widget(Form1)->close(); });
    app->Run();
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(recorder.boxes.empty());
}

}  // namespace
