#include "platform/win32/Win32Backend.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Guard.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Win32Edit.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Resources.h"
#include "platform/win32/Win32TrackBar.h"
#include "platform/win32/Win32Window.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kApplicationClass[] = L"CipherDiskApplication";
constexpr wchar_t kFormClass[] = L"CipherDiskForm";
// Posted to the application window for each deferred task.
constexpr UINT kRunDeferred = WM_APP + 1;

}  // namespace

HFONT CreateWindowFont(const backend::FontDescription& font) {
    return CreateFontW(-font.pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Widen(font.name).c_str());
}

HWND CreateChildWindow(Win32Backend& backend, DWORD exStyle, const wchar_t* windowClass,
                       DWORD style) {
    HWND window = CreateWindowExW(exStyle, windowClass, L"", style | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                  backend.ParkingWindow(), nullptr, backend.Instance(), nullptr);
    if (!window)
        throw Exception("Error creating window");
    return window;
}

Win32Backend::Win32Backend() : instance_(GetModuleHandleW(nullptr)) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW application{};
    application.cbSize = sizeof application;
    application.lpfnWndProc = &Win32Backend::ApplicationWindowProc;
    application.hInstance = instance_;
    application.lpszClassName = kApplicationClass;
    if (!RegisterClassExW(&application))
        throw Exception("Error creating window class");
    // Never shown, and a tool window, so that it would not be in the task bar or the window
    // switcher even if it were.
    applicationWindow_ = CreateWindowExW(WS_EX_TOOLWINDOW, kApplicationClass, L"", WS_POPUP, 0, 0,
                                         0, 0, nullptr, nullptr, instance_, nullptr);
    if (!applicationWindow_) {
        UnregisterClassW(kApplicationClass, instance_);
        throw Exception("Error creating window");
    }
    SetWindowLongPtrW(applicationWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    InstallSystemResources();
    previous_ = backend::InstallBackend(this);
}

Win32Backend::~Win32Backend() {
    backend::InstallBackend(previous_);
    UninstallSystemResources();
    DestroyWindow(applicationWindow_);
    UnregisterClassW(kApplicationClass, instance_);
    if (formClass_)
        UnregisterClassW(kFormClass, instance_);
    if (icon_)
        DestroyIcon(icon_);
}

ATOM Win32Backend::FormClass() {
    if (formClass_)
        return formClass_;
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = &Win32FormWindow::WindowProc;
    form.hInstance = instance_;
    form.hIcon = icon_;
    form.hIconSm = icon_;
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // No background brush: a form paints every pixel itself.
    form.lpszClassName = kFormClass;
    formClass_ = RegisterClassExW(&form);
    if (!formClass_)
        throw Exception("Error creating window class");
    return formClass_;
}

LRESULT CALLBACK Win32Backend::ApplicationWindowProc(HWND window, UINT message, WPARAM wParam,
                                                     LPARAM lParam) {
    LRESULT result = 0;
    bool handled = false;
    platform::Guarded([&] {
        switch (message) {
            case kRunDeferred:
                if (auto* self =
                        reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                    self->deferred_.RunOne();
                handled = true;
                break;
            case WM_COMMAND:
            case WM_HSCROLL:
            case WM_VSCROLL:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORSTATIC: {
                // A control is made here and then put into its form; some controls keep telling
                // the parent they were made in, so their notifications go on to the form.
                HWND control = reinterpret_cast<HWND>(lParam);
                HWND parent = control ? GetParent(control) : nullptr;
                if (parent && parent != window) {
                    result = SendMessageW(parent, message, wParam, lParam);
                    handled = true;
                }
                break;
            }
            default:
                break;
        }
        if (!handled)
            result = DefWindowProcW(window, message, wParam, lParam);
    });
    return result;
}

std::unique_ptr<backend::NativeForm> Win32Backend::CreateForm(backend::FormEvents& events) {
    return MakeNativeForm(*this, events);
}
std::unique_ptr<backend::NativeTrackBar> Win32Backend::CreateTrackBar(
    backend::TrackBarEvents& events) {
    return MakeNativeTrackBar(*this, events);
}
std::unique_ptr<backend::NativeEdit> Win32Backend::CreateEdit(backend::EditEvents& events) {
    return MakeNativeEdit(*this, events);
}

int Win32Backend::ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int density = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return density > 0 ? density : 96;
}

int Win32Backend::TextHeight(const backend::FontDescription& font) {
    HDC screen = GetDC(nullptr);
    if (!screen)
        return 0;
    int height = 0;
    if (HFONT created = CreateWindowFont(font)) {
        HGDIOBJ previous = SelectObject(screen, created);
        SIZE size{};
        if (GetTextExtentPoint32W(screen, L"0", 1, &size))
            height = size.cy;
        SelectObject(screen, previous);
        DeleteObject(created);
    }
    ReleaseDC(nullptr, screen);
    return height;
}

// The stored numbering of the system colours is the system's own.
static_assert(static_cast<int>(backend::SystemColor::Window) == COLOR_WINDOW);
static_assert(static_cast<int>(backend::SystemColor::WindowText) == COLOR_WINDOWTEXT);
static_assert(static_cast<int>(backend::SystemColor::ButtonFace) == COLOR_BTNFACE);
static_assert(static_cast<int>(backend::SystemColor::MenuBar) == COLOR_MENUBAR);

// The system's track bar: Up and Page Up lower the position, and so does a wheel notch away from
// the user; a notch moves the lines the user has set for the wheel, or a page.
backend::SliderHints Win32Backend::PlatformSliderHints() {
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        lines = 3;
    const int perNotch = lines == WHEEL_PAGESCROLL || lines > 10000 ? 0 : static_cast<int>(lines);
    return {.upRaises = false,
            .wheelAwayRaises = false,
            .wheelLinesPerNotch = perNotch,
            .wheelAtMostAPage = false};
}

Rgb Win32Backend::SystemColorValue(backend::SystemColor color) {
    const COLORREF colour = GetSysColor(static_cast<int>(color));
    return (Rgb{GetRValue(colour)} << 16) | (Rgb{GetGValue(colour)} << 8) | GetBValue(colour);
}

std::string Win32Backend::ExecutableFileName() {
    return Narrow(FileNameOf(ModulePath(nullptr)));
}

std::string Win32Backend::LowerCase(const std::string& text) {
    std::wstring wide = Widen(text);
    if (!wide.empty())
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Narrow(wide);
}

void Win32Backend::SetApplicationIcon(Bytes icon) {
    // The bytes of one image of the icon resource, as the system stores it.
    HICON created =
        CreateIconFromResourceEx(const_cast<PBYTE>(icon.data()), static_cast<DWORD>(icon.size()),
                                 TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
    if (!created)
        return;
    if (icon_)
        DestroyIcon(icon_);
    icon_ = created;
}

void Win32Backend::RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (MovedFocusByTab(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Tab and Shift+Tab move between a form's controls in their Tab order, as in a dialog box. The
// dialog manager cannot do it here: it follows the order in which the child windows lie, and a
// form's controls lie in the order they were put in, so that the later one is seen where two
// overlap, whatever their Tab order.
bool Win32Backend::MovedFocusByTab(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !message.hwnd ||
        GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    Win32FormWindow* form = FormOf(message.hwnd);
    if (!form)
        return false;
    const LRESULT wants = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam,
                                       reinterpret_cast<LPARAM>(&message));
    if (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
        return false;
    form->TabFrom(message.hwnd, GetKeyState(VK_SHIFT) < 0);
    return true;
}

void Win32Backend::QuitMessageLoop() {
    PostQuitMessage(0);
}

void Win32Backend::Defer(std::function<void()> task) {
    deferred_.Push(std::move(task));
    PostMessageW(applicationWindow_, kRunDeferred, 0, 0);
}

void Win32Backend::CancelMouseCapture() {
    ReleaseCapture();
}

BoxAnswer Win32Backend::ShowMessageBox(const MessageBoxRequest& request) {
    return ShowWin32MessageBox(request);
}

}  // namespace platform::win32
