#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/graphics/Canvas.h"

class TGraphicControl;

namespace platform::backend {

// A font as the native side needs it: the face and the character height in pixels (the stored
// height without its sign, that is without the leading).
struct FontDescription {
    std::string name;
    int pixelHeight = 11;
};

enum class WindowState { Normal, Minimized, Maximized };

// What happened to a graphic control that the native side may describe to assistive technology.
enum class GraphicChange { Shown, Hidden, NameChanged, DescriptionChanged };

// The native side of a windowed control: a window of the window system (a widget of the
// toolkit). The neutral control keeps the state; these only hand it on. Places are in the parent's
// client pixels. Destroying the object destroys the native window and never shows it.
class NativeControl {
public:
    virtual ~NativeControl() = default;

    // Puts the window into `parent`'s client area; null takes it out (hidden, never top-level).
    virtual void SetParent(NativeControl* parent) = 0;
    virtual void SetBounds(const Rect& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetTabStop(bool on) = 0;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
    virtual bool Enabled() const = 0;
    virtual void SetFont(const FontDescription& font) = 0;
    virtual void SetAccessibleName(const std::string& name) = 0;
    virtual void SetAccessibleDescription(const std::string& description) = 0;

    // Marks an area of the client for repainting; nothing is drawn at once.
    virtual void Invalidate(const Rect& area) = 0;
    // The windowed controls it holds, in Tab order: Tab goes from each to the next.
    virtual void SetTabOrder(const std::vector<NativeControl*>& order) = 0;
    // A graphic control that this window paints changed in a way assistive technology may care
    // about; or it is going away, and any native object made for it must go too.
    virtual void GraphicChanged(TGraphicControl& control, GraphicChange change) = 0;
    virtual void GraphicDestroyed(TGraphicControl& control) = 0;
};

// A top-level window. Its bounds' size is its client size; the system chooses where it opens.
// It calls back TForm::PaintWindow for every area to paint, and TForm::Close for every close
// request (close button, system menu, Alt+F4).
class NativeForm : public NativeControl {
public:
    virtual void SetCaption(const std::string& caption) = 0;
    // The window system's window exists from now on (it may be made lazily before).
    virtual void CreateWindowNow() = 0;
    // Shows the window in that state: minimised without being activated.
    virtual void Show(WindowState state) = 0;
    // Whether one of its controls has the focus.
    virtual bool HasFocusedControl() const = 0;
};

// A horizontal track bar with a tick at every position below its channel, a thumb of fixed
// length and an empty selection range. It calls back TTrackBar::NativeScrolled for every scroll
// notification (line, page, ends, each thumb position of a drag, the end of a drag, and those that
// leave the position unchanged), after its position is up to date, and never when the position is
// set from code.
class NativeTrackBar : public NativeControl {
public:
    virtual void SetRange(int min, int max) = 0;
    virtual void SetPosition(int position) = 0;
    virtual int Position() const = 0;
    virtual void SetLineSize(int size) = 0;
    virtual void SetPageSize(int size) = 0;
};

// A single-line edit box with a sunken frame, its whole text selected when the keyboard brings
// the focus, its selection hidden while it has none. It calls back TEdit::NativeTextChanged
// whenever the user (or assistive technology) changes the text.
class NativeEdit : public NativeControl {
public:
    virtual void SetText(std::string_view utf8) = 0;
    virtual void SetMaxLength(int characters) = 0;
};

}  // namespace platform::backend
