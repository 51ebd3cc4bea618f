// Linked into the start-up benchmark's copy of the program and into the reference window, never
// into the program itself. With CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 in the environment, the
// process ends its message loop right after the first complete paint of its first top-level
// window with a caption, so that a run times exec to that paint. The hook goes in before the
// program's own code runs (at static initialisation, on the thread that later makes the window),
// and the window is subclassed as it is created, so that every WM_PAINT is seen however it comes:
// sent by UpdateWindow or taken from the queue.
#include <cwchar>

#include "platform/win32/WinApi.h"

namespace {

HHOOK creationHook = nullptr;
HWND watched = nullptr;
WNDPROC original = nullptr;

bool Covers(const RECT& area, const RECT& client) {
    return area.left <= client.left && area.top <= client.top && area.right >= client.right &&
           area.bottom >= client.bottom;
}

LRESULT CALLBACK WatchingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT || window != watched)
        return CallWindowProcW(original, window, message, wParam, lParam);
    // What is to be painted is known only before the paint validates it.
    RECT update{}, client{};
    const bool whole = GetUpdateRect(window, &update, FALSE) && GetClientRect(window, &client) &&
                       client.right > 0 && client.bottom > 0 && Covers(update, client);
    const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
    if (whole && IsWindowVisible(window)) {
        watched = nullptr;
        // The slider and the box are windows of their own: their first paints belong to the
        // first complete view too, and would otherwise wait behind the quit request.
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        PostQuitMessage(0);
    }
    return result;
}

LRESULT CALLBACK CreationProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && !watched && !original) {
        const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        if (!create->hwndParent && (create->style & WS_CAPTION) == WS_CAPTION) {
            watched = reinterpret_cast<HWND>(wParam);
            original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                watched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchingProc)));
            UnhookWindowsHookEx(creationHook);
            creationHook = nullptr;
            return 0;
        }
    }
    return CallNextHookEx(creationHook, code, wParam, lParam);
}

bool Requested() {
    wchar_t value[8] = {};
    const DWORD length = GetEnvironmentVariableW(L"CIPHERDISK_QUIT_AFTER_FIRST_PAINT", value, 8);
    return length > 0 && length < 8 && std::wcscmp(value, L"1") == 0;
}

const bool installed = [] {
    if (!Requested())
        return false;
    creationHook = SetWindowsHookExW(WH_CBT, &CreationProc, nullptr, GetCurrentThreadId());
    return creationHook != nullptr;
}();

}  // namespace
