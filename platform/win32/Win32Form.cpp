#include "platform/win32/Win32Form.h"

#include <cstddef>

#include "platform/core/Exceptions.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/Utf16.h"

namespace platform::win32 {
namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = 0;

HWND CreateFormWindow(Win32Backend& backend) {
    HWND window = CreateWindowExW(kFormExStyle, MAKEINTATOM(backend.FormClass()), L"", kFormStyle,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, backend.Instance(), nullptr);
    if (!window)
        throw Exception("Error creating window");
    return window;
}

}  // namespace

ChildNotifications* NotificationsOf(HWND child) {
    return reinterpret_cast<ChildNotifications*>(GetWindowLongPtrW(child, GWLP_USERDATA));
}

void SetNotifications(HWND child, ChildNotifications* notifications) {
    SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(notifications));
}

backend::NativeControl* NativeOf(HWND window) {
    return static_cast<backend::NativeControl*>(GetPropW(window, kNativeProperty));
}

Win32FormWindow* FormOf(HWND window) {
    HWND root = GetAncestor(window, GA_ROOT);
    if (!root)
        return nullptr;
    const auto* backend = dynamic_cast<Win32Backend*>(&backend::CurrentBackend());
    if (!backend ||
        static_cast<ATOM>(GetClassLongPtrW(root, GCW_ATOM)) != backend->FormClassIfRegistered())
        return nullptr;
    return reinterpret_cast<Win32FormWindow*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

void FocusChild(HWND child) {
    Win32FormWindow* form = FormOf(child);
    if (!form)
        return;
    form->RememberFocus(child);
    if (GetActiveWindow() == form->Handle() && !IsIconic(form->Handle()))
        ::SetFocus(child);
}

Win32FormWindow::Win32FormWindow(Win32Backend& backend, backend::FormEvents& events)
    : Win32NativeControl(backend, CreateFormWindow(backend)),
      events_(events),
      accessibles_(Handle(), events) {
    SetWindowLongPtrW(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (HICON icon = backend.Icon()) {
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

Win32FormWindow::~Win32FormWindow() {
    SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
    if (background_)
        DeleteObject(background_);
}

LRESULT CALLBACK Win32FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    auto* self = reinterpret_cast<Win32FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    platform::Guarded([&] { result = self->OnMessage(message, wParam, lParam); });
    return result;
}

LRESULT Win32FormWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            // Painting covers every pixel of the area itself.
            return 1;
        case WM_PRINTCLIENT: {
            // A control drawn in the system's visual style asks for the window behind it.
            HDC dc = reinterpret_cast<HDC>(wParam);
            RECT clip{};
            if (GetClipBox(dc, &clip) != ERROR)
                PaintInto(dc,
                          {clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top});
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            // The slider stands on the window's colour, as the window's own area around it does.
            if (HBRUSH brush = BackgroundBrush())
                return reinterpret_cast<LRESULT>(brush);
            break;
        case WM_CLOSE:
            events_.CloseRequested();
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (auto* child = lParam ? NotificationsOf(reinterpret_cast<HWND>(lParam)) : nullptr) {
                child->Scrolled();
                return 0;
            }
            break;
        case WM_COMMAND:
            if (auto* child = lParam ? NotificationsOf(reinterpret_cast<HWND>(lParam)) : nullptr) {
                child->Command(HIWORD(wParam));
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            if (forwardingWheel_) {
                // The control handed the turn on to its parent: it has no use for it.
                wheelTaken_ = false;
                return 0;
            }
            if (ForwardWheel(wParam, lParam))
                return 0;
            break;
        case WM_ACTIVATE:
            // The control that had the focus gets it back when the window is activated again.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(Handle(), focus))
                    focus_ = focus;
            }
            break;
        case WM_SETFOCUS:
            if (RestoreFocus())
                return 0;
            break;
        case WM_GETOBJECT:
            // The pictures are children of the client area's object; UI Automation's request
            // (its own object id) gets the system's answer, its bridge from this object.
            if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
                if (const LRESULT object = accessibles_.AnswerClientObject(wParam))
                    return object;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}

void Win32FormWindow::Paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Handle(), &paint);
    const Rect area{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                    paint.rcPaint.bottom - paint.rcPaint.top};
    if (dc && !area.isEmpty()) {
        GdiPictureCache& pictures = Backend().Pictures();
        // Where the paint draws a pixel twice (a picture over another, or over the window's
        // colour), it is drawn off screen first, so that the window shows each pixel once: no
        // picture is seen without the one drawn over it. The rest goes straight to the window,
        // so that the first frame needs a buffer of the inner disk's size, not of the window's.
        const Rect overdrawn = events_.OverdrawnArea(area).intersected(area);
        HDC buffer = overdrawn.isEmpty()
                         ? nullptr
                         : pictures.BackBuffer().Reserve(overdrawn.width, overdrawn.height);
        if (!buffer) {
            PaintInto(dc, area);
        } else if (overdrawn == area) {
            SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
            PaintInto(buffer, area);
            SetViewportOrgEx(buffer, 0, 0, nullptr);
            BitBlt(dc, area.left, area.top, area.width, area.height, buffer, 0, 0, SRCCOPY);
        } else {
            const int saved = SaveDC(dc);
            ExcludeClipRect(dc, overdrawn.left, overdrawn.top, overdrawn.right(),
                            overdrawn.bottom());
            SplitGdiCanvas canvas(dc, area, buffer, overdrawn, pictures);
            events_.Paint(canvas, area);
            RestoreDC(dc, saved);
            BitBlt(dc, overdrawn.left, overdrawn.top, overdrawn.width, overdrawn.height, buffer, 0,
                   0, SRCCOPY);
        }
    }
    EndPaint(Handle(), &paint);
}

void Win32FormWindow::PaintInto(HDC dc, const Rect& area) {
    GdiCanvas canvas(dc, Backend().Pictures());
    events_.Paint(canvas, area);
}

void Win32FormWindow::SetBackgroundColor(Rgb color) {
    if (color == backgroundColour_ && background_)
        return;
    backgroundColour_ = color;
    if (background_)
        DeleteObject(background_);
    background_ = nullptr;
}

HBRUSH Win32FormWindow::BackgroundBrush() {
    const Rgb colour = backgroundColour_;
    if (background_)
        return background_;
    HBRUSH brush =
        CreateSolidBrush(RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    if (!brush)
        return background_;
    if (background_)
        DeleteObject(background_);
    background_ = brush;
    backgroundColour_ = colour;
    return background_;
}

bool Win32FormWindow::RestoreFocus() {
    if (!focus_ || !IsWindow(focus_) || !IsChild(Handle(), focus_) || !IsWindowVisible(focus_) ||
        !IsWindowEnabled(focus_))
        return false;
    ::SetFocus(focus_);
    return true;
}

// A wheel turn that no control took goes where the form says. A slider whose window has no
// wheel handling of its own (Wine's) hands it back, and is then turned for it.
bool Win32FormWindow::ForwardWheel(WPARAM wParam, LPARAM lParam) {
    auto* holder = dynamic_cast<WindowHolder*>(events_.WheelTarget());
    if (!holder)
        return false;
    HWND child = holder->Handle();
    forwardingWheel_ = true;
    wheelTaken_ = true;
    SendMessageW(child, WM_MOUSEWHEEL, wParam, lParam);
    forwardingWheel_ = false;
    if (!wheelTaken_) {
        if (ChildNotifications* notifications = NotificationsOf(child))
            notifications->TurnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
    }
    return true;
}

void Win32FormWindow::SetBounds(const Rect& bounds) {
    RECT frame{0, 0, bounds.width, bounds.height};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormWindow::SetVisible(bool visible) {
    // A form is shown through Show, in its window state.
    if (!visible)
        ShowWindow(Handle(), SW_HIDE);
}

void Win32FormWindow::TabFrom(HWND from, bool backwards) {
    // The focus may be in a window that a control made inside its own.
    backend::NativeControl* source = nullptr;
    for (HWND w = from; w && w != Handle() && !source; w = GetParent(w))
        source = NativeOf(w);
    auto* holder = dynamic_cast<WindowHolder*>(events_.TabFrom(source, backwards));
    if (!holder)
        return;
    HWND next = holder->Handle();
    focus_ = next;
    ::SetFocus(next);
    // As the dialog manager does: a box that asks for it gets its whole text selected, and the
    // focus is drawn from now on, since the keyboard is in use.
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(next, EM_SETSEL, 0, -1);
    SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void Win32FormWindow::SetCaption(const std::string& caption) {
    SetWindowTextW(Handle(), Widen(caption).c_str());
}

void Win32FormWindow::Show(backend::WindowState state) {
    switch (state) {
        case backend::WindowState::Maximized:
            ShowWindow(Handle(), SW_SHOWMAXIMIZED);
            break;
        case backend::WindowState::Minimized:
            ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
            return;
        case backend::WindowState::Normal:
            ShowWindow(Handle(), SW_SHOWNORMAL);
            break;
    }
    UpdateWindow(Handle());
}

void Win32FormWindow::GraphicChanged(const backend::DescribedGraphic& graphic,
                                     backend::GraphicChange change) {
    accessibles_.Notify(graphic, change);
}

void Win32FormWindow::GraphicDestroyed(const backend::DescribedGraphic& graphic) {
    accessibles_.Forget(graphic);
}

bool Win32FormWindow::HasFocusedControl() const {
    HWND focus = GetFocus();
    return focus_ != nullptr || (focus && IsChild(Handle(), focus));
}

std::unique_ptr<backend::NativeForm> MakeNativeForm(Win32Backend& backend,
                                                    backend::FormEvents& events) {
    return std::make_unique<Win32FormWindow>(backend, events);
}

}  // namespace platform::win32
