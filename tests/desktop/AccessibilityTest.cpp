// What assistive technology finds in the window, read through Qt's accessible objects as a screen
// reader's bridge reads them: the slider and the box by name, the slider's value, and a picture of
// the inner disk whose description follows the inner disk that is shown.
#include <QAccessible>
#include <QLineEdit>
#include <QSlider>
#include <string>
#include <vector>

#include "tests/support/OpenWindow.h"
#include "tests/support/Widgets.h"
#include "unit1/DiskCells.h"

namespace {

QAccessibleInterface* Accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// A picture's turn, then the cells that line up at its step (the pairs are checked on their own
// against the printed disk in the rotation tests).
QString Description(int step) {
    const QString pairs = QString::fromStdString(disk_cells::LinedUp(step));
    if (step == 1)
        return QStringLiteral("inner disk not turned, step 1: ") + pairs;
    return QStringLiteral("inner disk turned %1° clockwise, step %2: %3")
        .arg((step - 1) * 15)
        .arg(step)
        .arg(pairs);
}

class Accessibility : public OpenWindow {
protected:
    static QSlider* Slider() { return Widget<QSlider>(Form1->TrackBar1); }
    static QLineEdit* Box() { return Widget<QLineEdit>(Form1->Edit1); }
    static QAccessibleInterface* Window() { return Accessible(Widget(Form1)); }

    // The window's accessible children that are pictures, in order, shown or not.
    static std::vector<QAccessibleInterface*> Pictures() {
        std::vector<QAccessibleInterface*> pictures;
        QAccessibleInterface* window = Window();
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            if (child && child->role() == QAccessible::Graphic)
                pictures.push_back(child);
        }
        return pictures;
    }

    // The inner-disk pictures that assistive technology is told are shown.
    static std::vector<QAccessibleInterface*> ShownInnerDisks() {
        std::vector<QAccessibleInterface*> shown;
        for (QAccessibleInterface* p : Pictures()) {
            if (p->text(QAccessible::Name) == "Inner disk" && !p->state().invisible)
                shown.push_back(p);
        }
        return shown;
    }

    static QRect OnScreen(const TControl* control) {
        return QRect(Widget(Form1)->mapToGlobal(QRectOf(control->BoundsRect()).topLeft()),
                     QRectOf(control->BoundsRect()).size());
    }
};

TEST_F(Accessibility, NamesTheSliderAndTheBox) {
    QAccessibleInterface* slider = Accessible(Slider());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), "Rotation");
    // The value is in words; the number stays the value interface's.
    EXPECT_EQ(slider->text(QAccessible::Value), "step 1 of 24, not turned");
    ASSERT_NE(slider->valueInterface(), nullptr);
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 25);

    QAccessibleInterface* box = Accessible(Box());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_EQ(box->text(QAccessible::Name), "Rotation step");
    EXPECT_EQ(box->text(QAccessible::Value), "1");
}

TEST_F(Accessibility, TheWindowListsItsControlsAndPicturesAsItsChildren) {
    QAccessibleInterface* window = Window();
    std::vector<QString> names;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(window->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), window) << i;
        names.push_back(child->text(QAccessible::Name));
    }
    // The windowed controls, then the pictures in the order they are painted: the scan, then
    // the inner disk at each of the 24 steps.
    std::vector<QString> expected = {"Rotation", "Rotation step", "Printed cipher disk"};
    expected.insert(expected.end(), 24, "Inner disk");
    EXPECT_EQ(names, expected);
}

TEST_F(Accessibility, EveryInnerDiskPictureSaysItsOwnTurnAndStandsOnItsControl) {
    const std::vector<QAccessibleInterface*> pictures = Pictures();
    ASSERT_EQ(pictures.size(), 25u);
    EXPECT_EQ(pictures[0]->rect(), OnScreen(Form1->Image25));
    for (int step = 1; step <= 24; ++step) {
        QAccessibleInterface* picture = pictures[step];
        EXPECT_EQ(picture->text(QAccessible::Description), Description(step));
        EXPECT_EQ(picture->rect(), OnScreen(Disk(step))) << step;
        EXPECT_EQ(picture->state().invisible, !Disk(step)->Visible()) << step;
        auto* image = picture->imageInterface();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->imageDescription(), Description(step));
        EXPECT_EQ(image->imageSize(), QRectOf(Disk(step)->BoundsRect()).size());
    }
}

struct Move {
    const char* name;
    std::vector<Qt::Key> keys;
    int position;
    int step;
};

void PrintTo(const Move& move, std::ostream* out) {
    *out << move.name;
}

class AccessibilityAfterMove : public Accessibility, public testing::WithParamInterface<Move> {};

TEST_P(AccessibilityAfterMove, ReportsTheSliderValueAndDescribesTheInnerDiskShown) {
    for (Qt::Key key : GetParam().keys)
        QTest::keyClick(Slider(), key);
    const int step = GetParam().step;
    ASSERT_EQ(Form1->TrackBar1->Position(), GetParam().position);
    ASSERT_EQ(VisibleDisks(), std::vector<int>{step});

    QAccessibleValueInterface* value = Accessible(Slider())->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), GetParam().position);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 49);
    EXPECT_EQ(Accessible(Box())->text(QAccessible::Value), QString::number(step));

    const std::vector<QAccessibleInterface*> shown = ShownInnerDisks();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text(QAccessible::Description), Description(step));

    // Pointing at the disk's centre finds the inner disk shown, which lies over the scan; a
    // corner of the scan outside the disk finds the scan, and the slider finds the slider.
    const QRect disk = OnScreen(Disk(step));
    EXPECT_EQ(Window()->childAt(disk.center().x(), disk.center().y()), shown[0]);
    const QPoint scanCorner = OnScreen(Form1->Image25).topLeft() + QPoint(5, 5);
    QAccessibleInterface* atCorner = Window()->childAt(scanCorner.x(), scanCorner.y());
    ASSERT_NE(atCorner, nullptr);
    EXPECT_EQ(atCorner->text(QAccessible::Name), "Printed cipher disk");
    const QPoint onSlider = Slider()->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(Window()->childAt(onSlider.x(), onSlider.y()), Accessible(Slider()));
}

// At step 2 the inner disk is turned one cell clockwise: picture 2 shows the inner Z18 under the
// outer A1 and the inner A1 under the outer B2, and the disk shown says so when asked.
TEST_F(Accessibility, TheInnerDiskShownAtStepTwoListsTheCellsThatLineUp) {
    QTest::keyClick(Slider(), Qt::Key_Right);
    ASSERT_EQ(VisibleDisks(), std::vector<int>{2});
    const std::vector<QAccessibleInterface*> shown = ShownInnerDisks();
    ASSERT_EQ(shown.size(), 1u);
    const QString description = shown[0]->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(
        "inner disk turned 15° clockwise, step 2: A1 against Z18, B2 against A1, C3 against B8, "))
        << description.toStdString();
    EXPECT_TRUE(description.endsWith(", Y23 against X4, Z24 against Y11"))
        << description.toStdString();
    EXPECT_EQ(description.count(" against "), 24);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, AccessibilityAfterMove,
    testing::Values(Move{"Opening", {}, 25, 1}, Move{"Right", {Qt::Key_Right}, 26, 2},
                    Move{"TwoLeft", {Qt::Key_Left, Qt::Key_Left}, 23, 23},
                    Move{"End", {Qt::Key_End}, 49, 1},
                    Move{"EndThenLeft", {Qt::Key_End, Qt::Key_Left}, 48, 24},
                    Move{"HomeThenPageUp", {Qt::Key_Home, Qt::Key_PageUp}, 3, 3},
                    Move{"SixRight", std::vector<Qt::Key>(6, Qt::Key_Right), 31, 7}),
    [](const testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

}  // namespace
