#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/graphics/Canvas.h"

namespace platform::backend {

// A control without a window of its own, as the window that paints it describes it to assistive
// technology: read when asked, and never used after GraphicDestroyed.
class DescribedGraphic {
public:
    virtual const std::string& GraphicName() const = 0;
    virtual const std::string& GraphicDescription() const = 0;
    // In the parent's client pixels.
    virtual const Rect& GraphicBounds() const = 0;
    virtual bool GraphicVisible() const = 0;

protected:
    ~DescribedGraphic() = default;
};

// A font as the native side needs it: the face and the character height in pixels (the stored
// height without its sign, that is without the leading).
struct FontDescription {
    std::string name;
    int pixelHeight = 11;

    // The face that stands in where the named one is missing, on every platform whose font
    // system may lack it: at the stored size its "0" is 13 pixels high, as the named face's is,
    // so that load scaling leaves the window at its stored size.
    static constexpr char kStandIn[] = "DejaVu Sans";
    // The faces to ask the font system for, in order: the named face, then the stand-in, where
    // the named face is installed; the stand-in alone where it is not, since a family the font
    // system lacks can send it through a long search for a substitute (docs/measurements.md).
    std::vector<std::string> Faces(bool namedInstalled) const {
        if (namedInstalled)
            return {name, kStandIn};
        return {kStandIn};
    }
};

enum class WindowState { Normal, Minimized, Maximized };

// What happened to a graphic control that the native side may describe to assistive technology.
enum class GraphicChange { Shown, Hidden, NameChanged, DescriptionChanged };

// The native side of a windowed control: a window of the window system (a widget of the
// toolkit). The neutral control keeps the state; these only hand it on. Places are in the parent's
// client pixels. Destroying the object destroys the native window and never shows it.
//
// The pure virtual operations are what every back end must do; the others have defaults that do
// nothing, for a back end that has no such thing (a font of its own, assistive technology).
class NativeControl {
public:
    virtual ~NativeControl() = default;

    // Puts the window into `parent`'s client area; null takes it out (hidden, never top-level).
    virtual void SetParent(NativeControl* parent) = 0;
    virtual void SetBounds(const Rect& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetFocus() = 0;
    // Marks an area of the client for repainting; nothing is drawn at once.
    virtual void Invalidate(const Rect& area) = 0;

    // Whether the keyboard focus is in this window now: the user moves it without telling the
    // neutral side.
    virtual bool Focused() const { return false; }
    // Whether Tab may bring the focus here. Tab itself is the form's: FormEvents::TabFrom.
    virtual void SetTabStop(bool /*on*/) {}
    virtual void SetEnabled(bool /*enabled*/) {}
    virtual void SetFont(const FontDescription& /*font*/) {}
    virtual void SetAccessibleName(const std::string& /*name*/) {}
    virtual void SetAccessibleDescription(const std::string& /*description*/) {}
    // A graphic control that this window paints changed in a way assistive technology may care
    // about; or it is going away, and any native object made for it must go too.
    virtual void GraphicChanged(const DescribedGraphic& /*graphic*/, GraphicChange /*change*/) {}
    virtual void GraphicDestroyed(const DescribedGraphic& /*graphic*/) {}
};

// A top-level window. Its bounds' size is its client size; the system chooses where it opens.
// It reports to the form's FormEvents (platform/backend/Inbound.h): every area to paint, every
// close request (close button, system menu, Alt+F4), the Tab key and a wheel turn that no control
// took.
class NativeForm : public NativeControl {
public:
    virtual void SetCaption(const std::string& caption) = 0;
    // Shows the window in that state: minimised without being activated.
    virtual void Show(WindowState state) = 0;
    // Whether one of its controls has the focus.
    virtual bool HasFocusedControl() const = 0;
    // The window system's window exists from now on (it may be made lazily before).
    virtual void CreateWindowNow() {}
    // The window's colour, for the native controls that paint their background with it.
    virtual void SetBackgroundColor(Rgb /*color*/) {}
};

// A horizontal track bar with a tick at every position below its channel, a thumb of fixed
// length and an empty selection range. It reports every scroll notification to its
// TrackBarEvents (line, page, ends, each thumb position of a drag, the end of a drag, and those
// that leave the position unchanged), after its position is up to date, and never when the
// position is set from code.
class NativeTrackBar : public NativeControl {
public:
    virtual void SetRange(int min, int max) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void SetLineSize(int size) = 0;
    virtual void SetPageSize(int size) = 0;
    // The words a screen reader is to speak for the position, in place of the bare number: the
    // reader speaks them on every change of the position, and once when the slider gets the
    // focus. Empty leaves the number.
    virtual void SetValueText(const std::string& /*words*/) {}
};

// A single-line edit box with a sunken frame, its whole text selected when the keyboard brings
// the focus, its selection hidden while it has none. It reports to its EditEvents whenever the
// user (or assistive technology) changes the text, and never for a text set from code.
class NativeEdit : public NativeControl {
public:
    virtual void SetText(std::string_view utf8) = 0;
    virtual void SetMaxLength(int characters) = 0;
};

}  // namespace platform::backend
