/*
 * Shows a request as a system message box and returns once the user has closed it. A task-modal
 * request goes straight to the system without an owner. Otherwise the thread's other windows are
 * disabled first and noted in a list, and that list is enabled again afterwards.
 */
#include "platform/win32/Win32MessageBox.h"

#include <vector>

#include "platform/win32/Utf16.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {
namespace {

struct Disabling {
    HWND owner;
    std::vector<HWND> windows;
};

// Disables the thread's visible, enabled top-level windows other than the box's owner, which the
// box disables itself.
BOOL CALLBACK DisableOne(HWND window, LPARAM context) {
    auto& disabling = *reinterpret_cast<Disabling*>(context);
    // A window that was already disabled is not listed, so it stays disabled after the box closes.
    if (window != disabling.owner && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabling.windows.push_back(window);
    }
    return TRUE;
}

// The system's flags for the box: one OK button always.
UINT SystemFlags(BoxFlags flags) {
    UINT system = MB_OK;
    if (HasFlag(flags, BoxFlags::IconError))
        system |= MB_ICONERROR;
    if (HasFlag(flags, BoxFlags::TaskModal))
        system |= MB_TASKMODAL;
    return system;
}

}  // namespace

BoxAnswer ShowWin32MessageBox(const MessageBoxRequest& request) {
    const std::wstring text = Widen(request.text);
    const std::wstring caption = Widen(request.caption);
    const UINT flags = SystemFlags(request.flags);
    if (HasFlag(request.flags, BoxFlags::TaskModal)) {
        MessageBoxW(nullptr, text.c_str(), caption.c_str(), flags);
        return BoxAnswer::Ok;
    }

    // With no active window this is null, and the enumeration then passes over no window as the
    // owner.
    HWND owner = GetActiveWindow();
    Disabling disabling{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&disabling));
    MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
    for (HWND window : disabling.windows) {
        // The box runs its own message loop, so a listed window may have been destroyed meanwhile.
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    }
    return BoxAnswer::Ok;
}

}  // namespace platform::win32
