// When the slider raises OnChange: every user notification, code changes that move the clamped
// position, never while its stored values are being applied.
#include <gtest/gtest.h>

#include <QSlider>
#include <QTest>

#include "platform/controls/TrackBar.h"
#include "tests/support/Widgets.h"

namespace {

// Drives a bare track bar, with no form around it, and collects the position read inside each
// OnChange call. The handler also checks the sender and that the Qt slider already agrees with the
// control. Tests compare the collected list with what code, loading or keys should have raised,
// clearing it first where setup may have added entries.
class Slider : public testing::Test {
protected:
    Slider() {
        bar.SetOnChange([this](TObject* sender) {
            EXPECT_EQ(sender, &bar);
            // The position is current when the handler reads it.
            EXPECT_EQ(bar.Position(), Widget<QSlider>(&bar)->value());
            seen.push_back(bar.Position());
        });
    }
    TTrackBar bar{nullptr};
    std::vector<int> seen;
};

TEST_F(Slider, CodeThatMovesTheClampedPositionNotifiesAndCodeThatDoesNotStaysQuiet) {
    struct Step {
        const char* what;
        std::function<void(TTrackBar&)> act;
        int position;
        bool notifies;
    };
    // The steps share one bar, so each begins where the last ended. Before the final one the range
    // is 1 to 30 at position 30; Min 40 then lifts both maximum and position to 40, with a single
    // notification.
    const Step steps[] = {
        {"Max 49 keeps 0", [](TTrackBar& b) { b.SetMax(49); }, 0, false},
        {"Min 1 clamps 0 to 1", [](TTrackBar& b) { b.SetMin(1); }, 1, true},
        {"Position 25", [](TTrackBar& b) { b.SetPosition(25); }, 25, true},
        {"Position 25 again", [](TTrackBar& b) { b.SetPosition(25); }, 25, false},
        {"Position 99 clamps to 49", [](TTrackBar& b) { b.SetPosition(99); }, 49, true},
        {"Max 30 clamps to 30", [](TTrackBar& b) { b.SetMax(30); }, 30, true},
        {"Min 40 raises Max too", [](TTrackBar& b) { b.SetMin(40); }, 40, true},
    };
    for (const Step& s : steps) {
        seen.clear();
        s.act(bar);
        EXPECT_EQ(bar.Position(), s.position) << s.what;
        EXPECT_EQ(seen.size(), s.notifies ? 1u : 0u) << s.what;
        EXPECT_EQ(Widget<QSlider>(&bar)->value(), s.position) << s.what;
    }
}

TEST_F(Slider, StoredValuesAppliedWhileLoadingRaiseNothing) {
    bar.BeginLoading();
    bar.SetMax(49);
    bar.SetMin(1);
    bar.SetPosition(25);
    bar.Loaded();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(bar.Position(), 25);
    // Shows that the handler is still connected, so the silence above came from loading.
    bar.SetPosition(3);
    EXPECT_EQ(seen, std::vector<int>{3});
}

TEST_F(Slider, EveryKeyNotificationRunsOnceEvenWhenNothingMoves) {
    bar.SetMax(5);
    seen.clear();
    QWidget* w = Widget(&bar);
    for (const auto key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_End, Qt::Key_End, Qt::Key_Right,
                           Qt::Key_Home, Qt::Key_PageUp}) {
        QTest::keyClick(w, key);
    }
    // From 0 in a range of 0 to 5, Left, the second End and the Right after it move nothing yet
    // still add an entry. PageUp raises 0 to 2.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 5, 5, 5, 0, 2}));
}

}  // namespace
