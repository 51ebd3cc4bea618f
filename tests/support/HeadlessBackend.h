#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/MessageBoxRequest.h"

// A back end without a window system: every native control only keeps what it is told, painting
// happens when asked (Paint), message boxes are recorded, and the message loop runs the deferred
// tasks until it is told to quit. For the fuzz targets, which build the real window from mutated
// layouts far faster than any toolkit could, and need nothing on a screen.
class HeadlessBackend : public platform::backend::Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    std::unique_ptr<platform::backend::NativeForm> CreateForm(TForm& form) override;
    std::unique_ptr<platform::backend::NativeTrackBar> CreateTrackBar(TTrackBar& trackBar) override;
    std::unique_ptr<platform::backend::NativeEdit> CreateEdit(TEdit& edit) override;

    int ScreenPixelsPerInch() override { return 96; }
    // Every font measures as the stored layout's was made with, so nothing is scaled.
    int TextHeight(const platform::backend::FontDescription&) override { return 13; }
    platform::Rgb SystemColor(int) override { return 0xF0F0F0; }
    std::string ExecutableFileName() override { return "cipherdisk"; }
    std::string LowerCase(const std::string& text) override;
    void SetApplicationIcon(platform::Bytes) override {}

    void RunMessageLoop() override;
    void QuitMessageLoop() override { quit_ = true; }
    void Defer(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
    void CancelMouseCapture() override {}
    int ShowMessageBox(const platform::MessageBoxRequest& request) override;

    std::vector<platform::MessageBoxRequest> boxes;

private:
    platform::backend::Backend* previous_;
    std::deque<std::function<void()>> tasks_;
    bool quit_ = false;
};
