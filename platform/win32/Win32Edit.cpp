#include "platform/win32/Win32Edit.h"

#include "platform/controls/Edit.h"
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
    NativeEditWindow(Win32Backend& backend, TEdit& owner)
        : Win32NativeControl(backend,
                             CreateChildWindow(backend, WS_EX_CLIENTEDGE, L"EDIT", kStyle)),
          owner_(owner) {
        SetNotifications(Handle(), this);
    }
    ~NativeEditWindow() override {
        SetNotifications(Handle(), nullptr);
        if (font_)
            DeleteObject(font_);
    }

    void Command(int code) override {
        if (code == EN_CHANGE)
            owner_.NativeTextChanged(Text());
    }

    void SetText(std::string_view utf8) override { SetWindowTextW(Handle(), Widen(utf8).c_str()); }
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

    TEdit& owner_;
    HFONT font_ = nullptr;
};

}  // namespace

std::unique_ptr<backend::NativeEdit> MakeNativeEdit(Win32Backend& backend, TEdit& edit) {
    return std::make_unique<NativeEditWindow>(backend, edit);
}

}  // namespace platform::win32
