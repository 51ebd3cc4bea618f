#include "platform/win32/Win32TrackBar.h"

#include "platform/slider/WheelNotches.h"
#include "platform/win32/AccessibleValueText.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Win32Window.h"

namespace platform::win32 {
namespace {

constexpr DWORD kStyle = WS_CHILD | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM |
                         TBS_FIXEDLENGTH | TBS_ENABLESELRANGE;
constexpr int kThumbLength = 20;

// The common controls' track bar. It tells its parent of every scroll action (WM_HSCROLL, with
// the kind of action), also one that leaves the position where it was; the form hands each one
// here, and the position is read back from the control before the neutral side sees it. Setting
// the range or the position from code sends nothing.
class NativeTrackBarWindow : public Win32NativeControl<backend::NativeTrackBar>,
                             public ChildNotifications {
public:
    NativeTrackBarWindow(Win32Backend& backend, backend::TrackBarEvents& events)
        : Win32NativeControl(backend, CreateChildWindow(backend, 0, TRACKBAR_CLASSW, kStyle)),
          events_(events) {
        SetNotifications(Handle(), this);
        SendMessageW(Handle(), TBM_SETTHUMBLENGTH, kThumbLength, 0);
        // The selection range is enabled and empty.
        SendMessageW(Handle(), TBM_SETSEL, FALSE, MAKELPARAM(0, 0));
    }
    ~NativeTrackBarWindow() override { SetNotifications(Handle(), nullptr); }

    void Scrolled() override { events_.Scrolled(Position()); }

    // As the system's own track bar turns, by the back end's slider hints (the wheel's scroll
    // lines, or a page), and the parent is told as for a line step.
    void TurnWheel(int delta) override {
        const int notches = wheel_.Add(delta);
        if (notches == 0)
            return;
        const int move =
            slider::WheelMove(Backend().PlatformSliderHints(), notches,
                              static_cast<int>(SendMessageW(Handle(), TBM_GETLINESIZE, 0, 0)),
                              static_cast<int>(SendMessageW(Handle(), TBM_GETPAGESIZE, 0, 0)));
        SendMessageW(Handle(), TBM_SETPOS, TRUE, Position() + move);
        const WORD code = move < 0 ? TB_LINEUP : TB_LINEDOWN;
        SendMessageW(GetParent(Handle()), WM_HSCROLL, MAKEWPARAM(code, 0),
                     reinterpret_cast<LPARAM>(Handle()));
    }

    void SetRange(int min, int max) override {
        SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, min);
        SendMessageW(Handle(), TBM_SETRANGEMAX, TRUE, max);
        // The automatic ticks follow the range: one at every position.
        SendMessageW(Handle(), TBM_SETTICFREQ, 1, 0);
    }
    void SetPosition(int position) override { SendMessageW(Handle(), TBM_SETPOS, TRUE, position); }
    void SetLineSize(int size) override { SendMessageW(Handle(), TBM_SETLINESIZE, 0, size); }
    void SetPageSize(int size) override { SendMessageW(Handle(), TBM_SETPAGESIZE, 0, size); }
    // Assistive technology takes a track bar's window text as its name.
    void SetAccessibleName(const std::string& name) override {
        SetWindowTextW(Handle(), Widen(name).c_str());
    }
    // Readers speak a track bar's value on every change, and the system's value is the bare
    // position.
    void SetValueText(const std::string& words) override { valueText_.Set(words); }

private:
    int Position() const { return static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0)); }

    backend::TrackBarEvents& events_;
    AccessibleValueText valueText_{Handle()};
    slider::WheelNotches wheel_{WHEEL_DELTA};
};

}  // namespace

std::unique_ptr<backend::NativeTrackBar> MakeNativeTrackBar(Win32Backend& backend,
                                                            backend::TrackBarEvents& events) {
    return std::make_unique<NativeTrackBarWindow>(backend, events);
}

}  // namespace platform::win32
