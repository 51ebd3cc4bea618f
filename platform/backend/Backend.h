#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/Inbound.h"
#include "platform/backend/MessageBoxRequest.h"
#include "platform/backend/NativeControls.h"
#include "platform/backend/SliderHints.h"
#include "platform/core/ByteReader.h"

namespace platform::backend {

// The system colours a stored colour value can name (the low byte of a value whose top bit is
// set), numbered as the stored layout numbers them.
enum class SystemColor : int {
    Scrollbar = 0,
    Desktop = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBackground = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

// The one seam between the class library and the window system. Everything above it (controls,
// pictures, the form reader, the application object) is written once; a back end (platform/qt,
// platform/win32) implements this interface and the native controls, installs itself before the
// program's entry function runs, and calls back only through the interfaces of Inbound.h. The
// pure virtual operations are required; the others have defaults for a back end that lacks them.
class Backend {
public:
    virtual ~Backend() = default;

    // The native side of each windowed control, made when the control is constructed.
    // A form reports to its FormEvents, which also gives its graphic controls to describe to
    // assistive technology.
    virtual std::unique_ptr<NativeForm> CreateForm(FormEvents& events) = 0;
    virtual std::unique_ptr<NativeTrackBar> CreateTrackBar(TrackBarEvents& events) = 0;
    virtual std::unique_ptr<NativeEdit> CreateEdit(EditEvents& events) = 0;

    // The screen's density in pixels per inch, and the height in pixels of the text "0" in a
    // font, as this system measures them.
    virtual int ScreenPixelsPerInch() = 0;
    virtual int TextHeight(const FontDescription& font) = 0;
    // The font every window and control starts in until it is given its own, set before any
    // exists: the main window's, so that its controls are made in the font they are shown in.
    // Boxes keep the system's font.
    virtual void SetDefaultFont(const FontDescription& /*font*/) {}
    // A system colour as red, green and blue. A stored value may name an index no system colour
    // has; the back end answers that as the system does.
    virtual Rgb SystemColorValue(SystemColor color) = 0;
    // Which way the platform's own slider moves for the Up and Page keys and the wheel, and how
    // far a wheel notch moves it, as the user has set the system now.
    virtual SliderHints PlatformSliderHints() = 0;

    // The executable's file name, without its directory, as the system reports it.
    virtual std::string ExecutableFileName() = 0;
    // Lower case by the system's case tables (UTF-8 in and out).
    virtual std::string LowerCase(const std::string& text) = 0;
    // The icon every window of the program shows, from the icon resource's bytes.
    virtual void SetApplicationIcon(Bytes icon) = 0;

    // Fetches and dispatches messages until QuitMessageLoop has been called and its quit request
    // fetched; it may be run again after. Its rules, as every window system's loop has them:
    // input is handled in the order it came, one event at a time, each to its end; a task
    // deferred runs after the input that came before it; marked areas are painted only once no
    // input waits, so that what several reports marked is painted once; while a message box is
    // up, the program's windows take no input.
    virtual void RunMessageLoop() = 0;
    // Posts the quit request; the loop ends when it fetches it.
    virtual void QuitMessageLoop() = 0;
    // Runs `task` from the message loop once the current message is done, guarded
    // (DeferredTasks): a failure inside is reported and the loop goes on.
    virtual void Defer(std::function<void()> task) = 0;
    // Cancels a mouse capture held by one of the program's windows, before an error box.
    virtual void CancelMouseCapture() {}
    // Shows a message box modal to the whole application: the program's other windows take no
    // input while it is up, and the window and control that had the focus get it back after.
    virtual BoxAnswer ShowMessageBox(const MessageBoxRequest& request) = 0;
};

// The installed back end; raises EInvalidOperation when none is installed.
Backend& CurrentBackend();
// Installs `backend` (null removes it) and returns the one installed before.
Backend* InstallBackend(Backend* backend);

}  // namespace platform::backend
