// The suite on the Win32 back end, driven with the messages the system sends a user's windows.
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
