#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/DeferredTasks.h"
#include "platform/backend/MessageBoxRequest.h"

// A back end without a window system: every native control keeps what it is told, a slider and a
// box behave as their users expect (keys, Tab, the wheel), marked areas are painted when the
// pending paints are flushed, message boxes are recorded, and the message loop runs the deferred
// tasks until it is told to quit. For the fuzz targets, which build the real window from mutated
// layouts far faster than any toolkit could and need nothing on a screen, and for the seam's
// conformance suite.
class HeadlessBackend : public platform::backend::Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    std::unique_ptr<platform::backend::NativeForm> CreateForm(
        platform::backend::FormEvents& events) override;
    std::unique_ptr<platform::backend::NativeTrackBar> CreateTrackBar(
        platform::backend::TrackBarEvents& events) override;
    std::unique_ptr<platform::backend::NativeEdit> CreateEdit(
        platform::backend::EditEvents& events) override;

    int ScreenPixelsPerInch() override { return 96; }
    // Every font measures as the stored layout's was made with, so nothing is scaled.
    int TextHeight(const platform::backend::FontDescription&) override { return 13; }
    platform::Rgb SystemColorValue(platform::backend::SystemColor) override { return 0xF0F0F0; }
    // A Linux desktop's slider: Up and Page Up raise the position, a notch away from the user too,
    // three lines a notch and at most a page.
    platform::backend::SliderHints PlatformSliderHints() override {
        return {.upRaises = true,
                .wheelAwayRaises = true,
                .wheelLinesPerNotch = 3,
                .wheelAtMostAPage = true};
    }
    std::string ExecutableFileName() override { return "cipherdisk"; }
    std::string LowerCase(const std::string& text) override;
    void SetApplicationIcon(platform::Bytes) override {}

    void RunMessageLoop() override;
    void QuitMessageLoop() override { quit_ = true; }
    void Defer(std::function<void()> task) override { tasks_.Push(std::move(task)); }
    platform::BoxAnswer ShowMessageBox(const platform::MessageBoxRequest& request) override;

    // What a user does. The keys a slider or a box understands, and Tab.
    enum class Key { Left, Right, Up, Down, PageUp, PageDown, Home, End, Tab, ShiftTab };
    void Press(platform::backend::NativeControl& focused, Key key);
    // The user types `text` at the end of a box's text.
    void Type(platform::backend::NativeEdit& edit, const std::string& text);
    // A click at (x, y) of a control: in a slider's channel, a page towards it.
    void Click(platform::backend::NativeControl& control, int x, int y);
    // One wheel notch towards the user over `form` where no control lies.
    void Wheel(platform::backend::NativeForm& form);
    // Runs the deferred tasks, paints every area marked since the last flush in one pass, on an
    // off-screen canvas, then runs what the paints deferred, as a loop's turns would.
    void Flush();
    // The text selected in a box.
    static std::string SelectedText(const platform::backend::NativeEdit& edit);
    // The bounds the native side of a control was last given.
    static platform::Rect BoundsOf(const platform::backend::NativeControl& control);
    // The areas of `form` marked since the last flush, in the order they were marked.
    static std::vector<platform::Rect> Marked(const platform::backend::NativeForm& form);

    // The control that has the keyboard focus, or null.
    platform::backend::NativeControl* focused = nullptr;
    std::vector<platform::MessageBoxRequest> boxes;
    // What the user does while the next box is up, where every window is behind it; the box
    // then closes with OK.
    std::function<void()> whileBoxUp;

private:
    platform::backend::Backend* previous_;
    platform::backend::DeferredTasks tasks_;
    bool quit_ = false;
    bool boxUp_ = false;
};
