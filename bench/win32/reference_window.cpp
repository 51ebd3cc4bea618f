// The start-up and memory reference: a bare Win32 window of the program's client size and colour
// with a track bar and an edit box where the program has its own, and nothing else. Linked with
// FirstPaintWatcher.cpp, CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 ends it after its first complete
// paint, as it ends the benchmark's copy of the program.
#include "platform/win32/WinApi.h"

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int kClientWidth = 528;
constexpr int kClientHeight = 582;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND Child(HWND parent, DWORD exStyle, const wchar_t* windowClass, const wchar_t* text, DWORD style,
           int x, int y, int width, int height) {
    return CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                           x, y, width, height, parent, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The program's window colour.
    windowClass.hbrBackground = CreateSolidBrush(RGB(222, 198, 141));
    windowClass.lpszClassName = L"ReferenceWindow";
    if (!RegisterClassExW(&windowClass))
        return 1;

    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Reference window", kStyle,
                                  CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    HWND slider = Child(window, 0, TRACKBAR_CLASSW, L"", TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM, 23,
                        480, 475, 45);
    SendMessageW(slider, TBM_SETRANGEMIN, FALSE, 1);
    SendMessageW(slider, TBM_SETRANGEMAX, FALSE, 49);
    SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
    SendMessageW(slider, TBM_SETPOS, TRUE, 25);
    Child(window, WS_EX_CLIENTEDGE, L"EDIT", L"1", ES_LEFT | ES_AUTOHSCROLL, 240, 518, 49, 21);

    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // The slider has the focus, as the program's has, so that keys move it.
    SetFocus(slider);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
