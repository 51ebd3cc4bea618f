#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/MessageBoxRequest.h"
#include "platform/backend/NativeControls.h"
#include "platform/core/ByteReader.h"

class TForm;
class TTrackBar;
class TEdit;

namespace platform::backend {

// The one seam between the class library and the window system. Everything above it (controls,
// pictures, the form reader, the application object) is written once; a back end (platform/qt,
// platform/win32) implements this interface and the native controls, and installs itself before
// the program's entry function runs.
class Backend {
public:
    virtual ~Backend() = default;

    // The native side of each windowed control, made when the control is constructed.
    virtual std::unique_ptr<NativeForm> CreateForm(TForm& form) = 0;
    virtual std::unique_ptr<NativeTrackBar> CreateTrackBar(TTrackBar& trackBar) = 0;
    virtual std::unique_ptr<NativeEdit> CreateEdit(TEdit& edit) = 0;

    // The screen's density in pixels per inch, and the height in pixels of the text "0" in a
    // font, as this system measures them.
    virtual int ScreenPixelsPerInch() = 0;
    virtual int TextHeight(const FontDescription& font) = 0;
    // A system colour (the low byte of a stored system-colour value) as red, green and blue.
    virtual Rgb SystemColor(int index) = 0;

    // The executable's file name, without its directory, as the system reports it.
    virtual std::string ExecutableFileName() = 0;
    // Lower case by the system's case tables (UTF-8 in and out).
    virtual std::string LowerCase(const std::string& text) = 0;
    // The icon every window of the program shows, from the icon resource's bytes.
    virtual void SetApplicationIcon(Bytes icon) = 0;

    // Fetches and dispatches messages until QuitMessageLoop has been called and its quit request
    // fetched.
    virtual void RunMessageLoop() = 0;
    // Posts the quit request; the loop ends when it fetches it.
    virtual void QuitMessageLoop() = 0;
    // Runs `task` from the message loop once the current message is done.
    virtual void Defer(std::function<void()> task) = 0;
    // Cancels a mouse capture held by one of the program's windows.
    virtual void CancelMouseCapture() = 0;
    // Shows a message box modal to the whole application: the program's other windows take no
    // input while it is up, and the window and control that had the focus get it back after.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
};

// The installed back end; raises EInvalidOperation when none is installed.
Backend& CurrentBackend();
// Installs `backend` (null removes it) and returns the one installed before.
Backend* InstallBackend(Backend* backend);

}  // namespace platform::backend
