// Turning the inner disk: every position report of the slider shows the step it folds to.
#include <QLineEdit>
#include <QSlider>
#include <QStyleOptionSlider>
#include <set>

#include "tests/support/OpenWindow.h"
#include "tests/support/Reference.h"
#include "tests/support/Widgets.h"

namespace {

// What a run of the change handler left: the box's text and the visible disk pictures.
struct View {
    std::string text;
    // A list rather than one number, so that no visible disk, or two at once, fails a comparison
    // instead of passing unnoticed.
    std::vector<int> disks;
    bool operator==(const View&) const = default;
};

// Records what the window shows after each run of the slider's handler, so that tests can check
// the sequence of reports as well as the final state. The slider starts at 25, and runs made while
// the window was being set up are not in the list.
class Rotation : public OpenWindow {
protected:
    void SetUp() override {
        OpenWindow::SetUp();
        // Watch every run of the handler without changing what it does.
        TNotifyEvent handler = Form1->TrackBar1->OnChange();
        Form1->TrackBar1->SetOnChange([this, handler](TObject* sender) {
            // The real handler goes first; recording before it would capture the previous step's
            // text and disk.
            handler(sender);
            runs.push_back({Form1->Edit1->Text(), VisibleDisks()});
        });
    }
    static QSlider* Slider() { return Widget<QSlider>(Form1->TrackBar1); }
    // Where a part of the slider (its handle, its groove) is drawn now.
    static QRect Part(QStyle::SubControl part) {
        QSlider* slider = Slider();
        // QSlider fills such an option in a protected method, so its state is copied here field by
        // field. The style works out the handle's place from the range and position, and a missing
        // field would give a rectangle for some other state.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        option.subControls = QStyle::SC_All;
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
    }
    static View Now() { return {Form1->Edit1->Text(), VisibleDisks()}; }
    // The view a step must leave: step 5 is the text "5" with disk 5 alone visible.
    static View StepView(int step) { return {std::to_string(step), {step}}; }

    std::vector<View> runs;
};

TEST_F(Rotation, EveryPositionFoldsToItsStep) {
    struct Case {
        int position;
        int step;
    };
    // The fold is (position - 1) % 24 + 1, so 24 stays 24, 25 starts again at 1, and 49 is 1 for
    // the third time. Neighbouring cases differ in position, so each one really moves the slider.
    const Case cases[] = {{1, 1},  {2, 2},   {13, 13}, {24, 24}, {25, 1},
                          {26, 2}, {37, 13}, {48, 24}, {49, 1},  {30, 6}};
    for (const Case c : cases) {
        Form1->TrackBar1->SetPosition(c.position);
        EXPECT_EQ(Now(), StepView(c.step)) << "position " << c.position;
    }
}

TEST_F(Rotation, TheWindowShowsTheTurnedDiskOfEachStepOverTheScan) {
    for (const int position : {26, 31, 37, 48, 49}) {
        Form1->TrackBar1->SetPosition(position);
        // Subtracting 1 before the remainder keeps 48 at step 24 instead of 0. The five positions
        // give steps 2, 7, 13, 24 and 1.
        const int step = (position - 1) % 24 + 1;
        const QImage expected = reference::Composite(step, {528, 582}, {23, 23}, {97, 76});
        EXPECT_EQ(reference::DifferingPixels(Client(), expected, QRect(0, 0, 528, 480)), 0)
            << "position " << position;
    }
}

TEST_F(Rotation, ArrowsStepByOneAndPageKeysByTwo) {
    QSlider* slider = Slider();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(Form1->TrackBar1->Position(), 26);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(Form1->TrackBar1->Position(), 24);
    QTest::keyClick(slider, Qt::Key_PageUp);
    const int afterPageUp = Form1->TrackBar1->Position();
    // Only the distance is fixed here, not the direction. The expected step is computed from where
    // the slider landed: 22 gives step 22 and 26 gives step 2.
    EXPECT_EQ(std::abs(afterPageUp - 24), 2);
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(Form1->TrackBar1->Position(), 24);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(Form1->TrackBar1->Position(), 49);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(Form1->TrackBar1->Position(), 1);
    // One entry for each of the seven keys, along 26, 25, 24, the page position, 24, 49 and 1. The
    // last two look alike because 49 and 1 both fold to step 1.
    const std::vector<View> expected = {
        StepView(2),  StepView(1), StepView(24), StepView((afterPageUp - 1) % 24 + 1),
        StepView(24), StepView(1), StepView(1)};
    EXPECT_EQ(runs, expected);
}

TEST_F(Rotation, AReportThatLeavesThePositionRunsTheHandlerAndKeepsTheView) {
    QSlider* slider = Slider();
    QTest::keyClick(slider, Qt::Key_Home);
    ASSERT_EQ(Form1->TrackBar1->Position(), 1);
    const QImage before = Client();
    // Drops the run made by Home, so that the three counted below come from keys that move
    // nothing.
    runs.clear();

    // The user types into the box; nothing else changes until the next report replaces it.
    auto* box = Widget<QLineEdit>(Form1->Edit1);
    box->setText("hello");
    EXPECT_EQ(VisibleDisks(), std::vector<int>{1});
    EXPECT_TRUE(runs.empty());

    for (const auto key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_PageDown}) {
        QTest::keyClick(slider, key);  // towards 1 at position 1: nothing moves
    }
    EXPECT_EQ(Form1->TrackBar1->Position(), 1);
    ASSERT_EQ(runs.size(), 3u);
    for (const View& v : runs)
        EXPECT_EQ(v, StepView(1));
    EXPECT_EQ(box->text(), "1");
    EXPECT_EQ(reference::DifferingPixels(Client(), before, QRect(0, 0, 528, 480)), 0);

    QTest::keyClick(slider, Qt::Key_End);
    // End itself made a run; without this the list would hold two.
    runs.clear();
    QTest::keyClick(slider, Qt::Key_Right);  // towards 49 at position 49
    EXPECT_EQ(runs, std::vector<View>{StepView(1)});
}

TEST_F(Rotation, ADragFromOneToFortyNineShowsEveryReportedStepAndEndsOnTheFirst) {
    QSlider* slider = Slider();
    QTest::keyClick(slider, Qt::Key_Home);
    runs.clear();
    // Taken after Home, so the drag starts on the handle at position 1. A press on the groove
    // would page instead of dragging.
    const QPoint start = Part(QStyle::SC_SliderHandle).center();
    QTest::mousePress(slider, Qt::LeftButton, {}, start);
    std::vector<int> positions;
    // The slider is 475 pixels wide for 48 intervals, just under 10 pixels each, so moves of 3
    // pixels cannot jump over a position. Going 20 pixels past the edge makes sure the end is
    // reached.
    for (int x = start.x(); x <= slider->width() + 20; x += 3) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, start.y()),
                         slider->mapToGlobal(QPointF(x, start.y())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // The event is handled before sendEvent returns. It names no button of its own, since a
        // move changes none, and lists the left one as held.
        QApplication::sendEvent(slider, &move);
        positions.push_back(Form1->TrackBar1->Position());
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() + 20, start.y()));
    EXPECT_EQ(Form1->TrackBar1->Position(), 49);
    EXPECT_EQ(Now(), StepView(1));
    ASSERT_GT(runs.size(), 24u);
    // Each report showed its own position's step, passing through every step on the way.
    std::set<int> stepsSeen;
    for (const View& v : runs) {
        // Must hold before the first element is read below.
        ASSERT_EQ(v.disks.size(), 1u);
        EXPECT_EQ(v.text, std::to_string(v.disks[0]));
        stepsSeen.insert(v.disks[0]);
    }
    EXPECT_EQ(stepsSeen.size(), 24u);
    EXPECT_EQ(runs.back(), StepView(1));  // the release
}

TEST_F(Rotation, TheWheelOverThePicturesTurnsTheSlider) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Widget(Form1)));
    // About the middle of the inner disk: 97 + 163 across and 76 + 161 down. The event goes to the
    // window, not to the slider, so the window has to pass it on.
    const QPoint overDisk(260, 237);
    QWheelEvent wheel(overDisk, Widget(Form1)->mapToGlobal(overDisk), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget(Form1), &wheel);
    // How far one notch of 120 units moves depends on the system's scroll setting, so the test
    // asks only for a move and then for the step that fits it.
    EXPECT_NE(Form1->TrackBar1->Position(), 25);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back(), StepView((Form1->TrackBar1->Position() - 1) % 24 + 1));
}

TEST_F(Rotation, AClickInTheChannelPagesTowardsIt) {
    QSlider* slider = Slider();
    const QRect groove = Part(QStyle::SC_SliderGroove);
    // Ten pixels inside the right end of the groove, well beyond the handle in the middle. One
    // click is one page of 2, so 25 becomes 27, which folds to step 3.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(groove.right() - 10, groove.center().y()));
    EXPECT_EQ(Form1->TrackBar1->Position(), 27);
    EXPECT_EQ(Now(), StepView(3));
}

}  // namespace
