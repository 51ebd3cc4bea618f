#pragma once

#include <memory>
#include <vector>

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"
#include "platform/win32/GraphicAccessibles.h"
#include "platform/win32/Win32Window.h"

namespace platform::win32 {

// The top-level window of a form: an overlapped window with a sizeable frame and the minimise and
// maximise buttons, placed by the system, its size given as its client size. Its own painting
// leaves its child windows out; it paints each area once, off screen first.
class Win32FormWindow : public Win32NativeControl<backend::NativeForm> {
public:
    Win32FormWindow(Win32Backend& backend, backend::FormEvents& events);
    ~Win32FormWindow() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // A form stays a top-level window, unowned, so that it carries its own task-bar button.
    void SetParent(backend::NativeControl*) override {}
    void SetBounds(const Rect& bounds) override;
    void SetVisible(bool visible) override;

    void SetCaption(const std::string& caption) override;
    void Show(backend::WindowState state) override;
    bool HasFocusedControl() const override;
    void SetBackgroundColor(Rgb color) override;
    void GraphicChanged(const backend::DescribedGraphic& graphic,
                        backend::GraphicChange change) override;
    void GraphicDestroyed(const backend::DescribedGraphic& graphic) override;

    // The control that takes the focus when the window is next activated.
    void RememberFocus(HWND child) { focus_ = child; }
    // The Tab key (Shift+Tab when `backwards`) in `from`: the focus goes where the form says.
    void TabFrom(HWND from, bool backwards);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void PaintInto(HDC dc, const Rect& area);
    // A brush of the window's colour, for the controls that fill their background with it.
    HBRUSH BackgroundBrush();
    bool RestoreFocus();
    bool ForwardWheel(WPARAM wParam, LPARAM lParam);

    backend::FormEvents& events_;
    GraphicAccessibles accessibles_;
    HWND focus_ = nullptr;
    bool forwardingWheel_ = false;
    bool wheelTaken_ = false;
    HBRUSH background_ = nullptr;
    Rgb backgroundColour_ = 0;
};

std::unique_ptr<backend::NativeForm> MakeNativeForm(Win32Backend& backend,
                                                    backend::FormEvents& events);

}  // namespace platform::win32
