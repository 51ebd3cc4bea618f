#pragma once

#include <functional>

#include "platform/backend/Backend.h"
#include "platform/backend/DeferredTasks.h"
#include "platform/win32/GdiSurfaces.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {

// The back end on the Win32 API. Made once at start-up, before the application object; it
// installs itself (and the executable's resources) while it lives, and owns the application's
// hidden window: it takes the deferred tasks and holds child windows that have no parent yet.
class Win32Backend : public backend::Backend {
public:
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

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

    void RunMessageLoop() override;
    void QuitMessageLoop() override;
    void Defer(std::function<void()> task) override;
    void CancelMouseCapture() override;
    BoxAnswer ShowMessageBox(const MessageBoxRequest& request) override;

    HINSTANCE Instance() const { return instance_; }
    // The hidden window that holds child windows until they are put into a form.
    HWND ParkingWindow() const { return applicationWindow_; }
    HICON Icon() const { return icon_; }
    GdiPictureCache& Pictures() { return pictures_; }
    // The window class of forms, registered at the first form with the icon known by then.
    ATOM FormClass();
    ATOM FormClassIfRegistered() const { return formClass_; }

private:
    static LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam);
    bool MovedFocusByTab(const MSG& message);

    backend::Backend* previous_ = nullptr;
    HINSTANCE instance_ = nullptr;
    HWND applicationWindow_ = nullptr;
    ATOM formClass_ = 0;
    HICON icon_ = nullptr;
    GdiPictureCache pictures_;
    backend::DeferredTasks deferred_;
};

// A font of the given face and character height, as the windows of this back end use it. The
// caller owns it (DeleteObject).
HFONT CreateWindowFont(const backend::FontDescription& font);

}  // namespace platform::win32
