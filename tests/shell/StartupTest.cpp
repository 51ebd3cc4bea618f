// The entry function run in-process on the real window, with its stored layout replaced where a
// test needs a failure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/application/Application.h"
#include "platform/application/EntryPoint.h"
#include "platform/application/StartAhead.h"
#include "platform/application/Startup.h"
#include "platform/core/Resources.h"
#include "platform/graphics/Picture.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/Widgets.h"
#include "unit1/Unit1.h"

namespace {

// Runs ProgramMain from start to exit code and looks at the window, the message boxes and the
// globals Form1 and Application. The fixture publishes a TApplication, and runProgram queues a
// callback that looks at the open window and then closes it, which lets the blocking call return.
// To provoke a failure, a test alters a copy of the stored layout and puts it in place with a
// ScopedResourceOverride; the queued callback is then left over and has to be run before the test
// goes on. The font test does without the fixture and goes through StartAhead and RunProgram.
class Startup : public testing::Test {
protected:
    Startup() {
        Application = app.get();
        app->SetTitle("Cipher");
    }
    ~Startup() override {
        app.reset();
        Form1 = nullptr;
    }

    // The real stored layout with the first occurrence of `from` replaced by `to` (same length).
    static std::vector<std::uint8_t> patchedLayout(std::string_view from, std::string_view to) {
        const auto original = platform::FindProgramResource("TFORM1");
        EXPECT_TRUE(original.has_value());
        std::vector<std::uint8_t> bytes(original->begin(), original->end());
        const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
        EXPECT_NE(at, bytes.end());
        // Overwriting in place keeps the later bytes at their offsets. The callers' pairs match in
        // length, as TBitmap and TAbortP do with seven letters; a longer `to` would run over the
        // bytes that follow.
        std::copy(to.begin(), to.end(), at);
        return bytes;
    }

    // Runs the entry function; if a window opens, `whileRunning` runs in the loop, then the
    // main window is closed as a user would.
    int runProgram(std::function<void()> whileRunning = {}) {
        // Queued before ProgramMain because that call returns after the loop has ended. The
        // function is captured by value, since after a failed start the callback runs when
        // runProgram has already returned.
        QTimer::singleShot(0, [whileRunning] {
            if (whileRunning)
                whileRunning();
            // There is no main form when the callback runs after a failed start.
            if (Application->MainForm())
                Widget(Application->MainForm())->close();
        });
        return ProgramMain(nullptr, nullptr, L"", platform::kDefaultShowCommand);
    }

    static int visibleWindows() {
        const auto all = QApplication::topLevelWidgets();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [](QWidget* w) { return w->isVisible(); }));
    }

    BoxRecorder recorder;
    // Held by pointer so that the destructor can end it before clearing Form1, and so that a test
    // can replace it between runs.
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
};

TEST_F(Startup, ANormalRunOpensTheWindowAndEndsWithCodeZeroWhenItIsClosed) {
    bool sawWindow = false;
    EXPECT_EQ(runProgram([&] {
                  // Recorded inside the loop, because the window is closed by the time runProgram
                  // returns.
                  sawWindow = Form1 && Application->MainForm() == Form1 &&
                              Widget(Form1)->isVisible() && visibleWindows() == 1;
              }),
              0);
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_TRUE(Application->MainFormOnTaskBar());
}

TEST_F(Startup, AFailureWhileTheWindowIsBuiltGivesOneBoxNoWindowAndCodeOne) {
    struct Case {
        const char* label;
        std::optional<std::vector<std::uint8_t>> layout;  // nullopt: no layout at all
        const char* text;
    };
    const auto corruptBitmap = patchedLayout("BM", "XM");
    const Case cases[] = {
        {"no stored layout", std::nullopt, "Resource TForm1 not found."},
        {"a picture that cannot be read", corruptBitmap, "Bitmap image is not valid."},
    };
    for (const auto& c : cases) {
        recorder.boxes.clear();
        // Left empty, this makes the override hide the resource altogether. Otherwise it is a view
        // of the row's bytes, which outlive the override.
        std::optional<std::span<const std::uint8_t>> bytes;
        if (c.layout)
            bytes = std::span<const std::uint8_t>(*c.layout);
        platform::ScopedResourceOverride layout("TFORM1", bytes);
        // The callback refers to this variable and stays queued when start-up fails, so the events
        // are processed at the end of the pass, while the variable still exists.
        bool windowOpened = false;
        EXPECT_EQ(runProgram([&] { windowOpened = true; }), 1) << c.label;
        ASSERT_EQ(recorder.boxes.size(), 1u) << c.label;
        EXPECT_EQ(recorder.boxes[0].text, c.text) << c.label;
        EXPECT_EQ(recorder.boxes[0].caption, "Cipher") << c.label;
        EXPECT_EQ(Form1, nullptr) << c.label;
        EXPECT_EQ(Application->MainForm(), nullptr) << c.label;
        EXPECT_EQ(visibleWindows(), 0) << c.label;
        // The loop never ran, so the check queued for it did not run either.
        QCoreApplication::processEvents();
    }
}

TEST_F(Startup, AnAbortAtStartUpIsShownAndAFailureOutsideTheFamilyGivesAnEmptyBox) {
    // The patched layout names these classes in place of TBitmap, so the exception comes out of
    // the creation of a picture while the form is being built.
    TPicture::RegisterGraphicClass(
        "TAbortP", []() -> std::unique_ptr<TGraphic> { throw EAbort("Stopped by the picture"); });
    TPicture::RegisterGraphicClass("TThrowP", []() -> std::unique_ptr<TGraphic> { throw 42; });
    struct Case {
        const char* type;
        const char* text;
    };
    // The abort, silent in a handler inside the loop, must be shown here, with a full stop added.
    // The thrown int carries no message, so its box is empty, but the exit code is 1 all the same.
    for (const Case c : {Case{"TAbortP", "Stopped by the picture."}, Case{"TThrowP", ""}}) {
        recorder.boxes.clear();
        const auto bytes = patchedLayout("TBitmap", c.type);
        platform::ScopedResourceOverride layout("TFORM1", std::span<const std::uint8_t>(bytes));
        EXPECT_EQ(runProgram(), 1) << c.type;
        ASSERT_EQ(recorder.boxes.size(), 1u) << c.type;
        EXPECT_EQ(recorder.boxes[0].text, c.text) << c.type;
        EXPECT_EQ(recorder.boxes[0].caption, "Cipher") << c.type;
        EXPECT_EQ(recorder.boxes[0].flags, BoxFlags::Ok | BoxFlags::IconError) << c.type;
        EXPECT_EQ(Form1, nullptr);
        QCoreApplication::processEvents();
    }
}

TEST_F(Startup, ShowCommandsThreeAndSevenOpenTheWindowMaximisedOrMinimised) {
    struct Case {
        int command;
        Qt::WindowStates expected;
    };
    for (const Case c :
         {Case{3, Qt::WindowMaximized}, Case{7, Qt::WindowMinimized},
          Case{platform::kDefaultShowCommand, Qt::WindowNoState}, Case{1, Qt::WindowNoState}}) {
        // Closing the main window terminates the application, so the next row needs a new one. The
        // new object is built before the old one is destroyed, and Application has to be pointed
        // at it afterwards.
        app = std::make_unique<TApplication>();
        Application = app.get();
        // Has to come before runProgram, which shows the window.
        app->SetStartState(platform::StartStateFromShowCommand(c.command));
        Qt::WindowStates seen{};
        bool active = false;
        EXPECT_EQ(runProgram([&] {
                      seen = Widget(Form1)->windowState();
                      active = Widget(Form1)->isActiveWindow();
                  }),
                  0);
        EXPECT_EQ(seen, c.expected) << c.command;
        if (c.command == 7) {
            EXPECT_FALSE(active);
        }
    }
}

// The toolkit's default font is the main window's, taken from its stored layout and set before any
// window exists, so that the controls are made in the font they are shown in; the error box keeps
// the font it had.
TEST(StartupFont, TheMainWindowsStoredFontIsTheDefaultBeforeAnyWindowExists) {
    // The default font belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const QFont before = QApplication::font();
    // The stored height -11 becomes -15: the font comes from the layout, whatever it says.
    const auto original = platform::FindProgramResource("TFORM1");
    ASSERT_TRUE(original.has_value());
    std::vector<std::uint8_t> layout(original->begin(), original->end());
    const std::string_view name("Font.Height");
    std::vector<std::uint8_t> height(name.begin(), name.end());
    height.insert(height.end(), {0x01, 0xf5, 0xff, 0xff, 0xff});  // an integer, -11
    // Searching for the name and its value together ensures that the byte changed next is the one
    // expected. The name takes offsets 0 to 10, the type byte 11, and the value starts at 12 with
    // its lowest byte; f5 to f1 turns -11 into -15.
    const auto at = std::search(layout.begin(), layout.end(), height.begin(), height.end());
    ASSERT_NE(at, layout.end());
    *(at + 12) = static_cast<std::uint8_t>(0xf1);
    const platform::ScopedResourceOverride patched("TFORM1", layout);

    // Static, so that the lambda can write to them without a capture and still convert to a plain
    // function pointer.
    static int pixelSize = 0;
    static bool noWindowYet = false;
    {
        // The layout override is already in place here, since the font is to come from the patched
        // bytes.
        const platform::StartAhead ahead(TForm1::StaticClass());
        platform::RunProgram(
            [](platform::InstanceHandle, platform::InstanceHandle, const wchar_t*, int) {
                // This function replaces the real entry function, so it sees the state in which
                // that one would start. allWidgets includes hidden widgets, so even a window made
                // but not shown would count.
                pixelSize = QApplication::font().pixelSize();
                noWindowYet = QApplication::allWidgets().isEmpty();
                return 0;
            },
            nullptr, platform::kDefaultShowCommand);
    }
    Application = nullptr;
    QApplication::setFont(before);
    EXPECT_EQ(pixelSize, 15);
    EXPECT_TRUE(noWindowYet);
}

}  // namespace
