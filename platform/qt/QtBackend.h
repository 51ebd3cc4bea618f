#pragma once

#include <memory>

#include "platform/backend/Backend.h"

class QFont;

namespace platform::qt {

// The back end on Qt 6 Widgets. Made once the Qt application exists; it installs itself (and the
// system's resource source) while it lives.
class QtBackend : public backend::Backend {
public:
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    std::unique_ptr<backend::NativeForm> CreateForm(backend::FormEvents& events) override;
    std::unique_ptr<backend::NativeTrackBar> CreateTrackBar(
        backend::TrackBarEvents& events) override;
    std::unique_ptr<backend::NativeEdit> CreateEdit(backend::EditEvents& events) override;

    int ScreenPixelsPerInch() override;
    int TextHeight(const backend::FontDescription& font) override;
    Rgb SystemColorValue(backend::SystemColor color) override;
    backend::SliderHints PlatformSliderHints() override;

    std::string ExecutableFileName() override;
    std::string LowerCase(const std::string& text) override;
    void SetApplicationIcon(Bytes icon) override;
    void SetDefaultFont(const backend::FontDescription& font) override;

    void RunMessageLoop() override;
    void QuitMessageLoop() override;
    void Defer(std::function<void()> task) override;
    void CancelMouseCapture() override;
    BoxAnswer ShowMessageBox(const MessageBoxRequest& request) override;

private:
    backend::Backend* previous_ = nullptr;
    // The font boxes had before the default font was set, which they keep.
    std::unique_ptr<QFont> boxFont_;
};

}  // namespace platform::qt
