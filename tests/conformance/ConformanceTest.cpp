// What every back end must do at the seam, written once and run on each: the same window of a
// slider, a box and two graphic controls, driven as a user would drive it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/application/Application.h"
#include "platform/application/MessageBox.h"
#include "platform/backend/Backend.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/Image.h"
#include "platform/controls/TrackBar.h"
#include "tests/codecs/Fixtures.h"
#include "tests/conformance/SeamDriver.h"

namespace {

using conformance::Key;

// A box that counts what its native side reports, and fails on it when told to.
class CountingEdit : public TEdit {
public:
    using TEdit::TEdit;
    int reports = 0;
    bool fail = false;
    int thrown = 0;

protected:
    void OnTextChanged(std::string text) override {
        ++reports;
        TEdit::OnTextChanged(std::move(text));
        if (fail) {
            ++thrown;
            throw Exception("The box's handler failed");
        }
    }
};

// A graphic control that counts its paints and covers its rectangle, or fails when told to.
class Patch : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    int paints = 0;
    bool fail = false;
    int thrown = 0;
    void Paint(platform::Canvas& canvas) override {
        ++paints;
        if (fail) {
            ++thrown;
            throw Exception("The picture's paint failed");
        }
        canvas.FillRect(BoundsRect(), 0x336699);
    }
};

class Seam : public testing::Test {
protected:
    Seam() : driver(conformance::MakeSeamDriver()) {
        form.SetClientWidth(528);
        form.SetClientHeight(582);
        near->SetParent(&form);
        near->SetBounds(40, 40, 30, 30);
        far->SetParent(&form);
        far->SetBounds(400, 300, 30, 30);
        bar->SetParent(&form);
        bar->SetBounds(23, 480, 475, 45);
        bar->SetTabOrder(0);
        bar->SetMax(49);
        bar->SetMin(1);
        bar->SetPosition(25);
        bar->SetLineSize(1);
        bar->SetPageSize(2);
        bar->SetOnChange([this](TObject*) { seen.push_back(bar->Position()); });
        edit->SetParent(&form);
        edit->SetBounds(240, 518, 49, 21);
        edit->SetTabOrder(1);
        driver->Open(form);
        seen.clear();
    }

    std::unique_ptr<conformance::SeamDriver> driver;
    TForm form{nullptr};
    Patch* near = new Patch(&form);
    Patch* far = new Patch(&form);
    TTrackBar* bar = new TTrackBar(&form);
    CountingEdit* edit = new CountingEdit(&form);
    std::vector<int> seen;
};

// Which way Up and Page Up go, and how far a wheel notch goes, is the platform's own slider's; the
// back end says so in its hints, and its slider must do exactly that.
platform::backend::SliderHints Hints() {
    return platform::backend::CurrentBackend().PlatformSliderHints();
}

TEST_F(Seam, EverySliderNotificationReachesTheHandlerWithThePositionUpToDate) {
    const int up = Hints().upRaises ? 1 : -1;
    struct Press {
        const char* what;
        Key key;
        int position;
    };
    const Press presses[] = {
        {"Right", Key::Right, 26},
        {"Left", Key::Left, 25},
        {"Up", Key::Up, 25 + up},
        {"Down moves back", Key::Down, 25},
        {"Page Up moves by the page size", Key::PageUp, 25 + 2 * up},
        {"Page Down moves back", Key::PageDown, 25},
        {"Page Down again", Key::PageDown, 25 - 2 * up},
        {"Page Up moves back", Key::PageUp, 25},
        {"End", Key::End, 49},
        {"Right at the end moves nothing and is reported", Key::Right, 49},
        {"Home", Key::Home, 1},
        {"Left at the start moves nothing and is reported", Key::Left, 1},
    };
    for (const Press& p : presses) {
        seen.clear();
        driver->Press(*bar, p.key);
        // The step, and where the system sends one, the end of the scroll: each once.
        ASSERT_FALSE(seen.empty()) << p.what;
        EXPECT_LE(seen.size(), 2u) << p.what;
        for (const int position : seen)
            EXPECT_EQ(position, p.position) << p.what;
        EXPECT_EQ(bar->Position(), p.position) << p.what;
    }
}

TEST_F(Seam, SettingThePositionFromCodeIsNotReportedBack) {
    bar->SetPosition(30);
    driver->Flush();
    // One run, from the slider's own rule for a moved position; none from the native side.
    EXPECT_EQ(seen, std::vector<int>{30});
}

TEST_F(Seam, TheProgramsOwnTextIsNotReportedBack) {
    edit->SetText("17");
    edit->SetText("Gr\xC3\xBC\xC3\x9F");
    driver->Flush();
    EXPECT_EQ(edit->reports, 0);
    EXPECT_EQ(edit->Text(), "Gr\xC3\xBC\xC3\x9F");
}

TEST_F(Seam, AVisibilityChangeMarksTheControlsRectangleAndDrawsNothingAtOnce) {
    driver->Flush();
    near->paints = far->paints = 0;
    near->SetVisible(false);
    near->SetVisible(true);
    EXPECT_EQ(near->paints, 0) << "drawn before the window system asked";
    driver->Flush();
    EXPECT_GE(near->paints, 1);
    EXPECT_EQ(far->paints, 0) << "an area that was not marked was painted";
}

TEST_F(Seam, TabGoesThroughTheControlsInTabOrderSelectingTheBoxsText) {
    ASSERT_TRUE(bar->Focused()) << "the first control in Tab order has the focus at opening";
    edit->SetText("12345");
    driver->Press(*bar, Key::Tab);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(driver->SelectedText(*edit), "12345");
    driver->Press(*edit, Key::Tab);
    EXPECT_TRUE(bar->Focused());
    driver->Press(*bar, Key::ShiftTab);
    EXPECT_TRUE(edit->Focused());
    driver->Press(*edit, Key::ShiftTab);
    EXPECT_TRUE(bar->Focused());
}

TEST_F(Seam, AWheelTurnOverTheWindowTurnsTheSliderWhereverTheFocusIs) {
    // One notch towards the user: the hinted lines of the line size (or a page), at most a page
    // where the platform bounds it, towards the minimum where a notch away raises the position.
    const platform::backend::SliderHints hints = Hints();
    int step = hints.wheelLinesPerNotch > 0 ? hints.wheelLinesPerNotch * 1 : 2;
    if (hints.wheelAtMostAPage && step > 2)
        step = 2;
    const int expected = 25 + (hints.wheelAwayRaises ? -step : step);
    for (const bool boxFocused : {false, true}) {
        SCOPED_TRACE(boxFocused ? "with the box focused" : "with the slider focused");
        if (boxFocused)
            driver->Press(*bar, Key::Tab);
        ASSERT_EQ(edit->Focused(), boxFocused);
        bar->SetPosition(25);
        seen.clear();
        driver->Wheel(form);
        driver->Flush();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(bar->Position(), expected);
        EXPECT_EQ(seen.back(), expected);
    }
}

// A failure that escapes a handler of the user's action is the application's error box: one box
// for each failure, once its event is done (a paint's only after the paint has ended, with the
// other pictures drawn), and then the loop goes on and the control that had the focus, which the
// box took, has it again. A track bar that reports the end of a key's scroll at the key's release
// runs the slider's handler twice, and each failure is its own box.
TEST_F(Seam, AFailureInAHandlerIsOneBoxAfterItsEventAndTheLoopGoesOn) {
    TApplication app;
    int sliderThrown = 0;
    struct Box {
        std::string text;
        int farPaints;
    };
    std::vector<Box> boxes;
    // The box takes the focus as a real one would, to the window's other control here.
    TWinControl* elsewhere = nullptr;
    struct Hook {
        platform::MessageBoxHook previous;
        ~Hook() { platform::SetMessageBoxHook(std::move(previous)); }
    } hook{platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& request) {
        boxes.push_back({request.text, far->paints});
        elsewhere->SetFocus();
        return platform::BoxAnswer::Ok;
    })};
    struct Case {
        const char* what;
        TWinControl* focus;
        bool paint;
        std::function<void()> fail;
        std::function<void()> event;
        const char* text;
    };
    const Case cases[] = {
        {"a throwing slider handler", bar, false,
         [&] {
             bar->SetOnChange([&sliderThrown](TObject*) {
                 ++sliderThrown;
                 throw Exception("The slider's handler failed");
             });
         },
         [&] { driver->Press(*bar, Key::Right); }, "The slider's handler failed."},
        {"a throwing text handler", edit, false, [&] { edit->fail = true; },
         [&] { driver->Type(*edit, "7"); }, "The box's handler failed."},
        {"a throwing paint", bar, true, [&] { near->fail = true; },
         [&] {
             near->SetVisible(false);
             near->SetVisible(true);
             far->SetVisible(false);
             far->SetVisible(true);
             driver->Flush();
         },
         "The picture's paint failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver->Flush();
        if (c.focus == edit)
            driver->Press(*bar, Key::Tab);
        ASSERT_TRUE(c.focus->Focused());
        elsewhere = c.focus == bar ? static_cast<TWinControl*>(edit) : bar;
        boxes.clear();
        far->paints = 0;
        sliderThrown = edit->thrown = near->thrown = 0;
        c.fail();
        c.event();
        driver->Flush();
        const int thrown = sliderThrown + edit->thrown + near->thrown;
        ASSERT_GE(thrown, 1) << "the handler did not run";
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(thrown));
        EXPECT_EQ(boxes[0].text, c.text);
        if (c.paint) {
            EXPECT_GE(boxes[0].farPaints, 1) << "the box came before the other pictures were drawn";
        }

        // The loop goes on: a task deferred now runs, and the slider still reports.
        bool ran = false;
        platform::backend::CurrentBackend().Defer([&ran] { ran = true; });
        driver->Flush();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(c.focus->Focused()) << "the focus was not handed back";
        near->fail = edit->fail = false;
        bar->SetOnChange([this](TObject*) { seen.push_back(bar->Position()); });
        if (c.focus == edit)
            driver->Press(*edit, Key::Tab);
        seen.clear();
        driver->Press(*bar, Key::Home);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), 1);
        EXPECT_EQ(boxes.size(), static_cast<std::size_t>(thrown)) << "a box came again";
    }
}

// The box is modal: while it is up, a click in the slider's channel and a key change nothing in
// the window behind it; Return closes it with its answer, and the slider has the focus again. The
// same click without a box moves the slider towards the pointer as its hints say (a page, or the
// thumb to the pointer), so the click does reach it.
TEST_F(Seam, TheBoxTakesNoInputForTheWindowBehindItAndClosesWithReturn) {
    TApplication app;
    // Right of the thumb in the middle, level with the channel of each platform's slider.
    const int x = bar->Width() * 7 / 8, y = 18;
    driver->Click(*bar, x, y);
    driver->Flush();
    ASSERT_FALSE(seen.empty()) << "the click did not reach the slider";
    if (Hints().channelPressPages) {
        EXPECT_EQ(bar->Position(), 27);
    } else {
        // Seven eighths along the channel, whatever the thumb's inset at its ends.
        EXPECT_GT(bar->Position(), 36);
        EXPECT_LT(bar->Position(), 48);
    }
    EXPECT_EQ(seen.back(), bar->Position());

    bar->SetPosition(25);
    driver->Flush();
    ASSERT_TRUE(bar->Focused());
    seen.clear();
    driver->AnswerNextBox(*bar, x, y);
    const BoxAnswer answer = app.MessageBox("The slider's text.", "Cipher Disk", BoxFlags::Ok);
    driver->Flush();
    EXPECT_EQ(answer, BoxAnswer::Ok);
    EXPECT_TRUE(seen.empty()) << "the window behind the box took input";
    EXPECT_EQ(bar->Position(), 25);
    EXPECT_TRUE(bar->Focused()) << "the focus was not handed back";
    driver->Press(*bar, Key::Right);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 26);
}

TEST_F(Seam, PicturesArePaintedInOrderWithTheKeyColourLeftOut) {
    // A scan of a colour ramp under a disk of a checker in blue and the key colour, pure red,
    // which its bottom-left pixel names; the window colour around them.
    constexpr std::uint32_t kWindow = 0xDEC68D;  // stored with red in the lowest byte: 0x8DC6DE
    constexpr std::uint32_t kKey = 0xFF0000, kBlue = 0x0000FF;
    const auto scanPixel = [](int x, int y) {
        return static_cast<std::uint32_t>((x * 4) << 16 | (y * 4) << 8 | 0x40);
    };
    const auto diskPixel = [](int x, int y) { return (x / 2 + y / 2) % 2 ? kKey : kBlue; };
    form.SetColor(static_cast<TColor>(0x8DC6DE));
    auto* scan = new TImage(&form);
    scan->SetParent(&form);
    scan->ReadPictureData(fixtures::MakeRecord("TBitmap", fixtures::MakeBmp(60, 40, scanPixel)));
    scan->SetBounds(100, 100, 60, 40);
    auto* disk = new TImage(&form);
    disk->SetParent(&form);
    disk->SetTransparent(true);
    disk->ReadPictureData(fixtures::MakeRecord("TBitmap", fixtures::MakeBmp(20, 20, diskPixel)));
    disk->SetBounds(110, 110, 20, 20);
    driver->Flush();

    const platform::Rect area{90, 90, 80, 60};
    const std::vector<std::uint32_t> shown = driver->Grab(form, area);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(area.width * area.height));
    int wrong = 0;
    std::string first;
    for (int y = area.top; y < area.bottom(); ++y) {
        for (int x = area.left; x < area.right(); ++x) {
            std::uint32_t expected = kWindow;
            if (x >= 100 && x < 160 && y >= 100 && y < 140)
                expected = scanPixel(x - 100, y - 100);
            if (x >= 110 && x < 130 && y >= 110 && y < 130 && diskPixel(x - 110, y - 110) != kKey)
                expected = kBlue;
            const std::uint32_t seen =
                shown[static_cast<std::size_t>((y - area.top) * area.width + (x - area.left))];
            if (seen != expected && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(wrong, 0) << "first at " << first;
}

// A canvas that keeps the rectangles filled and draws nothing.
class FillRecorder : public platform::Canvas {
public:
    std::vector<platform::Rect> fills;
    void FillRect(const platform::Rect& area, platform::Rgb) override { fills.push_back(area); }
    void DrawOpaque(int, int, const platform::PixelView&) override {}
    void DrawKeyed(int, int, const platform::PixelView&, const platform::KeyMask&) override {}
};

TEST_F(Seam, TheWindowColourFillsOnlyTheUncoveredPartAndPicturesMeetOnlyInTheOverdrawnPart) {
    // A scan at (100, 100), 60 x 40, and a keyed disk, 20 x 20, inside it or half over its edge.
    const auto plain = [](int, int) { return std::uint32_t{0x204060}; };
    auto* scan = new TImage(&form);
    scan->SetParent(&form);
    scan->ReadPictureData(fixtures::MakeRecord("TBitmap", fixtures::MakeBmp(60, 40, plain)));
    scan->SetBounds(100, 100, 60, 40);
    auto* disk = new TImage(&form);
    disk->SetParent(&form);
    disk->SetTransparent(true);
    disk->ReadPictureData(fixtures::MakeRecord("TBitmap", fixtures::MakeBmp(20, 20, plain)));
    near->SetVisible(false);
    far->SetVisible(false);
    const platform::Rect scanRect{100, 100, 60, 40};
    struct Case {
        const char* what;
        platform::Rect disk;
        bool diskShown;
        platform::Rect area;
        platform::Rect overdrawn;
    };
    const Case cases[] = {
        {"the whole window", {110, 110, 20, 20}, true, {0, 0, 528, 582}, {110, 110, 20, 20}},
        {"the disk's corner", {110, 110, 20, 20}, true, {105, 105, 10, 10}, {110, 110, 5, 5}},
        {"the scan alone", {110, 110, 20, 20}, true, {100, 100, 10, 10}, {}},
        {"the window colour alone", {110, 110, 20, 20}, true, {0, 0, 50, 50}, {}},
        {"the disk hidden", {110, 110, 20, 20}, false, {0, 0, 528, 582}, {}},
        {"the disk over the scan's edge", {150, 130, 20, 20}, true, {0, 0, 528, 582},
         {150, 130, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        disk->SetBounds(c.disk.left, c.disk.top, c.disk.width, c.disk.height);
        disk->SetVisible(c.diskShown);
        EXPECT_EQ(form.OverdrawnPart(c.area), c.overdrawn);

        // The fill and the scan together cover the area once.
        FillRecorder canvas;
        form.PaintWindow(canvas, c.area);
        long long filled = 0;
        for (const platform::Rect& fill : canvas.fills) {
            EXPECT_TRUE(c.area.contains(fill));
            EXPECT_FALSE(fill.intersects(scanRect));
            for (const platform::Rect& other : canvas.fills)
                EXPECT_TRUE(&fill == &other || !fill.intersects(other));
            filled += static_cast<long long>(fill.width) * fill.height;
        }
        const platform::Rect underScan = c.area.intersected(scanRect);
        EXPECT_EQ(filled + static_cast<long long>(underScan.width) * underScan.height,
                  static_cast<long long>(c.area.width) * c.area.height);
    }
}

}  // namespace
