#pragma once

#include <vector>

#include "platform/backend/NativeControls.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {

// What every native control of this back end is: a window, owned by the control.
class WindowHolder {
public:
    virtual ~WindowHolder() = default;
    virtual HWND Handle() const = 0;
};

// What a form hands on to the native side of one of its child controls: the notifications that
// the control's window sends its parent. A child window's user data points to it.
class ChildNotifications {
public:
    virtual void Scrolled() {}
    virtual void Command(int /*code*/) {}
    // The wheel turn that the control's own window handed back unused (in units of WHEEL_DELTA
    // a notch).
    virtual void TurnWheel(int /*delta*/) {}

protected:
    ~ChildNotifications() = default;
};
ChildNotifications* NotificationsOf(HWND child);
void SetNotifications(HWND child, ChildNotifications* notifications);

// The native control a window of this back end belongs to, or null for any other window.
backend::NativeControl* NativeOf(HWND window);

// The form a window belongs to: its top-level window if that is a form of this back end.
class Win32FormWindow;
Win32FormWindow* FormOf(HWND window);

// Gives `child` the keyboard focus now if its form is the active window, or else remembers it
// as the control that takes the focus when the form is next activated (so that a form shown
// minimised without activation is not activated by it).
void FocusChild(HWND child);

// The window property that names a window's native control.
inline constexpr wchar_t kNativeProperty[] = L"CipherDiskNative";

// The common part of the native controls over a window. The window is destroyed with the
// object; a child window without a form waits hidden in the back end's parking window.
template <class Base>
class Win32NativeControl : public Base, public WindowHolder {
public:
    Win32NativeControl(Win32Backend& backend, HWND window) : backend_(backend), window_(window) {
        SetPropW(window_, kNativeProperty, static_cast<backend::NativeControl*>(this));
    }
    ~Win32NativeControl() override {
        if (window_) {
            RemovePropW(window_, kNativeProperty);
            DestroyWindow(window_);
        }
    }
    Win32NativeControl(const Win32NativeControl&) = delete;
    Win32NativeControl& operator=(const Win32NativeControl&) = delete;

    HWND Handle() const override { return window_; }
    Win32Backend& Backend() const { return backend_; }

    void SetParent(backend::NativeControl* parent) override {
        auto* holder = dynamic_cast<WindowHolder*>(parent);
        if (!holder) {
            ShowWindow(window_, SW_HIDE);
            ::SetParent(window_, backend_.ParkingWindow());
            return;
        }
        ::SetParent(window_, holder->Handle());
        // A control put into a form lies above those put there before it.
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    void SetBounds(const Rect& bounds) override {
        MoveWindow(window_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
    }
    void SetVisible(bool visible) override { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }
    void SetTabStop(bool on) override {
        const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
        SetWindowLongPtrW(window_, GWL_STYLE, on ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    void SetFocus() override { FocusChild(window_); }
    bool Focused() const override { return GetFocus() == window_; }
    void SetEnabled(bool enabled) override { EnableWindow(window_, enabled ? TRUE : FALSE); }
    void Invalidate(const Rect& area) override {
        const RECT r{area.left, area.top, area.right(), area.bottom()};
        InvalidateRect(window_, &r, FALSE);
    }

private:
    Win32Backend& backend_;
    HWND window_;
};

// A child window of one of the system's control classes, made in the parking window. It is
// clipped by the siblings above it, so that where two controls overlap the upper one is seen.
HWND CreateChildWindow(Win32Backend& backend, DWORD exStyle, const wchar_t* windowClass,
                       DWORD style);

}  // namespace platform::win32
