// The suite on the Win32 back end, driven with the messages the system sends a user's windows.
#include <gtest/gtest.h>

#include <cwchar>

#include "platform/backend/Backend.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Win32Window.h"
#include "platform/win32/WinApi.h"
#include "tests/conformance/SeamDriver.h"

namespace conformance {
namespace {

HWND WindowOf(const TWinControl& control) {
    return dynamic_cast<platform::win32::WindowHolder&>(control.Native()).Handle();
}

// Runs the back end's own message loop until what is queued now has been handled.
void RunQueued() {
    auto& backend = platform::backend::CurrentBackend();
    backend.Defer([&backend] { backend.QuitMessageLoop(); });
    backend.RunMessageLoop();
}

// Input made as the system makes a user's: a click goes to the window under the pointer, which a
// window that a box has disabled does not take, and a key to the focus of the active window.
void SendClick(POINT at) {
    SetCursorPos(at.x, at.y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

void SendKey(WORD key) {
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// Handles this thread's messages until the button's release has been handled, or a while has
// passed: the system queues made input a little later.
void HandleClick() {
    const DWORD start = GetTickCount();
    MSG message{};
    while (GetTickCount() - start < 2000) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (message.message == WM_LBUTTONUP)
            return;
    }
}

// The system's message box of this thread, once it is up.
HWND ShownBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            wchar_t name[16] = {};
            if (IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
                std::wcscmp(name, L"#32770") == 0) {
                *reinterpret_cast<HWND*>(out) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// What the user does once the next box is up. The box's own loop runs the thread's timers.
struct BoxAnswering {
    POINT click{};
    int waited = 0;
    HWND box = nullptr;
};
BoxAnswering answering;

void CALLBACK CloseUnanswered(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (IsWindow(answering.box)) {
        ADD_FAILURE() << "the box did not close with Return";
        PostMessageW(answering.box, WM_COMMAND, IDOK, 0);
    }
}

void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = ShownBox();
    // The user acts once the box is the active window, as they see it come up.
    if ((!box || GetForegroundWindow() != box) && ++answering.waited < 250)
        return;
    KillTimer(nullptr, timer);
    if (!box) {
        ADD_FAILURE() << "no box came up";
        return;
    }
    answering.box = box;
    SendClick(answering.click);
    SendKey(VK_RIGHT);
    SendKey(VK_RETURN);
    SetTimer(nullptr, 0, 5000, &CloseUnanswered);
}

class Win32Driver : public SeamDriver {
public:
    void Open(TForm& form) override {
        form.Show();
        SetForegroundWindow(WindowOf(form));
        SetActiveWindow(WindowOf(form));
        Flush();
    }
    void Press(TWinControl& control, Key key) override {
        HWND window = WindowOf(control);
        if (key == Key::Tab || key == Key::ShiftTab) {
            // Tab goes through the message loop, which reads the Shift key's state.
            BYTE keys[256] = {};
            GetKeyboardState(keys);
            const BYTE shift = keys[VK_SHIFT];
            keys[VK_SHIFT] = key == Key::ShiftTab ? 0x80 : 0;
            SetKeyboardState(keys);
            PostMessageW(window, WM_KEYDOWN, VK_TAB, 1);
            RunQueued();
            keys[VK_SHIFT] = shift;
            SetKeyboardState(keys);
            return;
        }
        const WPARAM code = VirtualKey(key);
        SendMessageW(window, WM_KEYDOWN, code, 1);
        SendMessageW(window, WM_KEYUP, code, 0xC0000001);
    }
    void Type(TEdit& edit, const std::string& text) override {
        for (const wchar_t c : platform::win32::Widen(text))
            SendMessageW(WindowOf(edit), WM_CHAR, c, 1);
    }
    void Wheel(TForm& form) override {
        POINT at{2, 2};
        ClientToScreen(WindowOf(form), &at);
        SendMessageW(WindowOf(form), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                     MAKELPARAM(at.x, at.y));
    }
    void Click(TWinControl& control, int x, int y) override {
        POINT at{x, y};
        ClientToScreen(WindowOf(control), &at);
        SendClick(at);
        HandleClick();
    }
    void AnswerNextBox(TWinControl& control, int x, int y) override {
        answering = {};
        answering.click = {x, y};
        ClientToScreen(WindowOf(control), &answering.click);
        SetTimer(nullptr, 0, 20, &AnswerBox);
    }
    void Flush() override {
        // The system makes paint messages only when nothing else is queued.
        MSG message{};
        for (int i = 0; i < 1000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    std::string SelectedText(TEdit& edit) override {
        HWND box = WindowOf(edit);
        DWORD from = 0, to = 0;
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
        if (from >= to || to > text.size())
            return "";
        return platform::win32::Narrow(text.substr(from, to - from));
    }
    // Read back from the screen, as a user sees the window.
    std::vector<std::uint32_t> Grab(TForm& form, const platform::Rect& area) override {
        Flush();
        HWND window = WindowOf(form);
        HDC screen = GetDC(window);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = area.width;
        info.bmiHeader.biHeight = -area.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::vector<std::uint32_t> pixels;
        if (bitmap) {
            HGDIOBJ previous = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, area.width, area.height, screen, area.left, area.top, SRCCOPY);
            GdiFlush();
            const auto* words = static_cast<const std::uint32_t*>(bits);
            pixels.assign(words, words + static_cast<std::size_t>(area.width) * area.height);
            for (std::uint32_t& p : pixels)
                p &= 0x00FFFFFFu;
            SelectObject(memory, previous);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(window, screen);
        return pixels;
    }

private:
    static WPARAM VirtualKey(Key key) {
        switch (key) {
            case Key::Left:
                return VK_LEFT;
            case Key::Right:
                return VK_RIGHT;
            case Key::Up:
                return VK_UP;
            case Key::Down:
                return VK_DOWN;
            case Key::PageUp:
                return VK_PRIOR;
            case Key::PageDown:
                return VK_NEXT;
            case Key::Home:
                return VK_HOME;
            case Key::End:
                return VK_END;
            case Key::Tab:
            case Key::ShiftTab:
                break;
        }
        return VK_TAB;
    }
};

}  // namespace

std::unique_ptr<SeamDriver> MakeSeamDriver() {
    return std::make_unique<Win32Driver>();
}

}  // namespace conformance
