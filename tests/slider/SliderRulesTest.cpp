// The slider's rules and the wheel's, which the back ends without a slider of their own use.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/slider/SliderRules.h"
#include "platform/slider/WheelNotches.h"

namespace {

using platform::backend::SliderHints;
using platform::slider::SliderRules;
using platform::slider::WheelMove;
using platform::slider::WheelNotches;

// Checks how wheel turns, keys, drags and channel presses become slider positions, without a
// widget. WheelNotches gathers raw units into whole notches, WheelMove turns notches into a signed
// move according to the hints, and SliderRules holds the range and position that the input acts
// on. The Rules fixture gives SliderRules a Recorder for its reports and a callback for what is
// shown, so a test can check both the positions and that showing comes before reporting.
constexpr SliderHints kLinux{
    .upRaises = true, .wheelAwayRaises = true, .wheelLinesPerNotch = 3, .wheelAtMostAPage = true};
constexpr SliderHints kWindows{.upRaises = false,
                               .wheelAwayRaises = false,
                               .wheelLinesPerNotch = 3,
                               .wheelAtMostAPage = false};
constexpr SliderHints kPage{
    .upRaises = true, .wheelAwayRaises = true, .wheelLinesPerNotch = 3, .wheelAtMostAPage = false};
// Zero lines a notch stands for a whole page a notch.
constexpr SliderHints kPageAtATime{.upRaises = false,
                                   .wheelAwayRaises = false,
                                   .wheelLinesPerNotch = 0,
                                   .wheelAtMostAPage = false};

TEST(WheelMove, FollowsTheHintsDirectionLinesAndBound) {
    struct Case {
        const char* what;
        SliderHints hints;
        int notches, line, page, move;
    };
    // The move is notches times lines a notch times the line size, with the sign turned where away
    // lowers. One notch of three lines is cut to the page of 2 on Linux, and the cut holds for the
    // whole turn: four notches make 12 but move 5. Windows has no such bound, so -2 times 3 times
    // 4 becomes 24 despite a page of 2.
    const Case cases[] = {
        {"Linux: three lines, at most a page", kLinux, 1, 1, 2, 2},
        {"Linux: within a page", kLinux, -1, 1, 5, -3},
        {"Linux: many notches, still a page", kLinux, 4, 1, 5, 5},
        {"Windows: away lowers", kWindows, 1, 1, 2, -3},
        {"Windows: towards raises, by the line size", kWindows, -2, 4, 2, 24},
        {"a page a notch", kPageAtATime, -1, 1, 7, 7},
        {"the page", kPage, -1, 1, 2, -3},
        {"no notch", kWindows, 0, 1, 2, 0},
        {"a count that overflows is held at the end", kPage, INT_MAX, 3, 2, INT_MAX},
        {"and the other way", kWindows, INT_MAX, 3, 2, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WheelMove(c.hints, c.notches, c.line, c.page), c.move) << c.what;
}

TEST(WheelNotches, CountsWholeNotchesAndDropsARemainderOnAReversal) {
    WheelNotches wheel(120);
    struct Turn {
        int units, notches;
    };
    // The rows share one counter, so their order matters. At -120 the 60 left over is dropped;
    // kept, it would leave -60 and no notch. 130 likewise drops the -50 and leaves 10, which the
    // INT_MAX row must take in without overflowing.
    const Turn turns[] = {
        {60, 0},
        {60, 1},
        {300, 2},    // 60 left over
        {-120, -1},  // a reversal moves at once
        {-50, 0},
        {130, 1},  // and again: the 50 the other way is dropped
        {INT_MAX, INT_MAX / 120},
        {INT_MIN, INT_MIN / 120},
    };
    for (const Turn& t : turns)
        EXPECT_EQ(wheel.Add(t.units), t.notches) << t.units;
}

// What the rules report, with what the screen was shown first.
class Recorder : public platform::backend::TrackBarEvents {
public:
    std::vector<int> reported;
    // No position in these tests is -1, so a report that comes before anything was shown is
    // noticed.
    int shown = -1;
    bool shownFirst = true;

protected:
    void OnScrolled(int position) override {
        // Once false it stays false, so one check at the end of a test covers all its reports.
        shownFirst = shownFirst && shown == position;
        reported.push_back(position);
    }
};

class Rules : public testing::Test {
protected:
    SliderRules Make(const SliderHints& hints) {
        // The rules report to the fixture's events and the callback reaches them through the
        // fixture, so both stay valid when the rules are returned.
        SliderRules rules(events, hints, 120, [this](int p) { events.shown = p; });
        // The range goes first so that 25 lies inside it when the position is set.
        rules.SetRange(1, 49);
        rules.SetPosition(25);
        rules.SetLineSize(1);
        rules.SetPageSize(2);
        return rules;
    }
    Recorder events;
};

TEST_F(Rules, KeysGoThePlatformsWayAndEveryPressIsReportedAlsoAtTheEnds) {
    using K = SliderRules::Key;
    struct Case {
        const char* what;
        SliderHints hints;
        K key;
        int from, to;
    };
    // Up and Page Up follow the same hint: from 25 with a page of 2, Page Up gives 27 in the page
    // and 23 on Windows. From 48 it would reach 50 and is held at 49.
    const Case cases[] = {
        {"Right", kWindows, K::Right, 25, 26},
        {"Left", kLinux, K::Left, 25, 24},
        {"Up on Linux", kLinux, K::Up, 25, 26},
        {"Up on Windows", kWindows, K::Up, 25, 24},
        {"Down on Linux", kLinux, K::Down, 25, 24},
        {"Page Up in the page", kPage, K::PageUp, 25, 27},
        {"Page Up on Windows", kWindows, K::PageUp, 25, 23},
        {"Page Down on Windows", kWindows, K::PageDown, 25, 27},
        {"Page Up near the end stops there", kPage, K::PageUp, 48, 49},
        {"Right at the end", kLinux, K::Right, 49, 49},
        {"Home", kLinux, K::Home, 25, 1},
        {"End", kWindows, K::End, 25, 49},
    };
    for (const Case& c : cases) {
        SliderRules rules = Make(c.hints);
        rules.SetPosition(c.from);
        // Drops whatever the setup may have reported, so the comparison below sees the key press
        // alone. It demands exactly one report, even for 49 to 49.
        events.reported.clear();
        rules.Press(c.key);
        EXPECT_EQ(events.reported, std::vector<int>{c.to}) << c.what;
        EXPECT_EQ(rules.Position(), c.to) << c.what;
    }
    EXPECT_TRUE(events.shownFirst) << "a position was reported before it was shown";
}

TEST_F(Rules, ADragReportsEachNewPositionAndItsEndAlwaysAndCodeReportsNothing) {
    SliderRules rules = Make(kLinux);
    rules.SetPosition(30);
    rules.SetRange(1, 49);
    rules.DragTo(31);
    rules.DragTo(31);
    rules.DragTo(80);  // beyond the end: held there
    rules.EndDrag(49);
    rules.PressInChannel(false, 1);
    rules.PressInChannel(true, 49);
    // The repeated 31 is reported once, 80 becomes 49, and the end of the drag reports 49 again
    // although nothing moved. The channel presses then page by 2, down to 47 and back to 49. The
    // 30 set by code is absent.
    EXPECT_EQ(events.reported, (std::vector<int>{31, 49, 49, 47, 49}));
    EXPECT_TRUE(events.shownFirst);
}

// Where a press in the channel does not page, the thumb goes to the pointer, held to the range.
TEST_F(Rules, AChannelPressThatDoesNotPageMovesTheThumbToThePointer) {
    SliderHints warps = kLinux;
    warps.channelPressPages = false;
    SliderRules rules = Make(warps);
    rules.SetRange(1, 49);
    rules.SetPosition(10);
    // Paging from 10 would give 12; here the thumb goes straight to 40.
    rules.PressInChannel(true, 40);
    rules.PressInChannel(false, 3);
    rules.PressInChannel(true, 90);
    EXPECT_EQ(events.reported, (std::vector<int>{40, 3, 49}));
    EXPECT_EQ(rules.Position(), 49);
}

TEST_F(Rules, AWheelTurnMovesByWholeNotchesOnly) {
    SliderRules rules = Make(kPage);
    rules.Wheel(60);
    EXPECT_TRUE(events.reported.empty()) << "part of a notch moved the slider";
    rules.Wheel(60);
    // The two halves make one notch of three lines, 25 to 28; the page of 2 does not limit it
    // under these hints.
    EXPECT_EQ(events.reported, std::vector<int>{28});
}

TEST_F(Rules, ARangeOfOnePositionOrAnInvertedOneHoldsThePosition) {
    SliderRules rules = Make(kWindows);
    // The upper end lies below the lower one, so the lower one wins and 25 becomes 5.
    rules.SetRange(5, 2);
    EXPECT_EQ(rules.Position(), 5);
    rules.Press(SliderRules::Key::End);
    // Ten notches that would raise the position by 30 leave it at 5, yet the turn is reported, as
    // the key press is; the change of range is not.
    rules.Wheel(-1200);
    EXPECT_EQ(events.reported, (std::vector<int>{5, 5}));
}

}  // namespace
