#pragma once

#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Guard.h"
#include "platform/graphics/Canvas.h"

namespace platform::backend {

class NativeControl;
class DescribedGraphic;

// The one way a back end calls into the neutral layer: one small interface for each kind of
// control, which the neutral control implements. Each call guards itself, so that a failure
// inside is reported (at once, or from the message loop for a paint) and never unwinds into the
// back end or the toolkit. A back end calls these and nothing else of the neutral controls.

class TrackBarEvents {
public:
    // A scroll notification: a line or page step, a jump to either end, each position of a drag,
    // the end of a drag, a click in the channel, a wheel turn; also one that leaves the position
    // where it was. `position` is what the slider shows now.
    void Scrolled(int position) noexcept {
        Guarded([&] { OnScrolled(position); });
    }

protected:
    ~TrackBarEvents() = default;
    virtual void OnScrolled(int position) = 0;
};

class EditEvents {
public:
    // The user, or assistive technology, changed the text. Never for a text set from the program.
    void TextChanged(std::string text) noexcept {
        Guarded([&] { OnTextChanged(std::move(text)); });
    }

protected:
    ~EditEvents() = default;
    virtual void OnTextChanged(std::string text) = 0;
};

class FormEvents {
public:
    // The window system asks for `area` of the client to be painted on `canvas`.
    void Paint(Canvas& canvas, const Rect& area) noexcept {
        GuardedPaint([&] { OnPaint(canvas, area); });
    }
    // The part of `area` that its paint draws over twice (a picture over another, or over the
    // window's colour): a back end whose canvas is the screen itself paints that part off screen
    // first, so that no layer is seen without the one over it. Empty where each pixel is drawn
    // once; the whole area should the answer fail.
    Rect OverdrawnArea(const Rect& area) noexcept {
        Rect overdrawn = area;
        Guarded([&] { overdrawn = OnOverdrawnArea(area); });
        return overdrawn;
    }
    // The close button, the system menu or Alt+F4.
    void CloseRequested() noexcept {
        Guarded([&] { OnCloseRequested(); });
    }
    // Where a wheel turn over the window goes that no control under the pointer took: the native
    // side of that control, or null when none takes it.
    NativeControl* WheelTarget() noexcept {
        NativeControl* target = nullptr;
        Guarded([&] { target = OnWheelTarget(); });
        return target;
    }
    // Tab (or Shift+Tab, `backwards`) pressed in `from`, one of the window's controls: the
    // control that takes the focus, or null to leave it where it is.
    NativeControl* TabFrom(const NativeControl* from, bool backwards) noexcept {
        NativeControl* next = nullptr;
        Guarded([&] { next = OnTabFrom(from, backwards); });
        return next;
    }

    // The graphic controls the window paints that have words for assistive technology, in the
    // order they are painted.
    std::vector<const DescribedGraphic*> DescribedGraphics() noexcept {
        std::vector<const DescribedGraphic*> graphics;
        Guarded([&] { graphics = OnDescribedGraphics(); });
        return graphics;
    }

protected:
    ~FormEvents() = default;
    virtual void OnPaint(Canvas& canvas, const Rect& area) = 0;
    virtual Rect OnOverdrawnArea(const Rect& area) = 0;
    virtual void OnCloseRequested() = 0;
    virtual NativeControl* OnWheelTarget() = 0;
    virtual NativeControl* OnTabFrom(const NativeControl* from, bool backwards) = 0;
    virtual std::vector<const DescribedGraphic*> OnDescribedGraphics() = 0;
};

}  // namespace platform::backend
