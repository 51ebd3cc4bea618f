#include "platform/win32/Win32Edit.h"

#include "platform/win32/Utf16.h"
#include "platform/win32/Win32Window.h"

namespace platform::win32 {
namespace {

// Without ES_NOHIDESEL the selection is not shown while the box has no focus. The Tab key that
// brings the focus selects the whole text, which the box asks for (DLGC_HASSETSEL).
constexpr DWORD kStyle = WS_CHILD | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;

// The system's single-line edit control with a sunken frame. It tells its parent of every change
// of its text (EN_CHANGE), by the user or by assistive technology; the form hands each one here.
class NativeEditWindow : public Win32NativeControl<backend::NativeEdit>, public ChildNotifications {
public:
    NativeEditWindow(Win32Backend& backend, backend::EditEvents& events)
        : Win32NativeControl(backend,
                             CreateChildWindow(backend, WS_EX_CLIENTEDGE, L"EDIT", kStyle)),
          events_(events) {
        SetNotifications(Handle(), this);
    }
    ~NativeEditWindow() override {
        SetNotifications(Handle(), nullptr);
        if (font_)
            DeleteObject(font_);
    }

    void Command(int code) override {
        if (code == EN_CHANGE && !settingText_)
            events_.TextChanged(Text());
    }

    // From the neutral box, which already holds the text: the change the control tells of
    // (EN_CHANGE, sent before SetWindowTextW returns) is not reported back to it.
    void SetText(std::string_view utf8) override {
        settingText_ = true;
        SetWindowTextW(Handle(), Widen(utf8).c_str());
        settingText_ = false;
    }
    void SetMaxLength(int characters) override {
        SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(characters), 0);
    }
    void SetFont(const backend::FontDescription& font) override {
        HFONT created = CreateWindowFont(font);
        if (!created)
            return;
        SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
        if (font_)
            DeleteObject(font_);
        font_ = created;
    }

private:
    std::string Text() const {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
        const int n = GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()));
        text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        return Narrow(text);
    }

    backend::EditEvents& events_;
    HFONT font_ = nullptr;
    bool settingText_ = false;
};

}  // namespace

std::unique_ptr<backend::NativeEdit> MakeNativeEdit(Win32Backend& backend,
                                                    backend::EditEvents& events) {
    return std::make_unique<NativeEditWindow>(backend, events);
}

}  // namespace platform::win32
