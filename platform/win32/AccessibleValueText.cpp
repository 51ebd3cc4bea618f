#include "platform/win32/AccessibleValueText.h"

#include <oleacc.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/ForwardingAccessible.h"
#include "platform/win32/Utf16.h"

namespace platform::win32 {
namespace {

// The system's object for the control, with its own value replaced by the words. Everything else
// is the system's answer, passed on.
class WordsAccessible final : public ForwardingAccessible {
public:
    WordsAccessible(IAccessible* inner, std::shared_ptr<const std::wstring> words)
        : ForwardingAccessible(inner), words_(std::move(words)) {}

    // The value in words, the rest as the system gives it.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (value && child.vt == VT_I4 && child.lVal == CHILDID_SELF && !words_->empty()) {
            *value = SysAllocString(words_->c_str());
            return *value ? S_OK : E_OUTOFMEMORY;
        }
        return ForwardingAccessible::get_accValue(child, value);
    }

private:
    std::shared_ptr<const std::wstring> words_;
};

// The controls whose procedure is replaced, with the procedure each had. Looked up in the
// process: the system's subclassing (SetWindowSubclass) keeps its data in a window property,
// and under Wine reading one is a request to the Wine server, several for every message the
// control receives (docs/measurements.md).
struct Replaced {
    HWND window;
    WNDPROC original;
    // Null once the object is gone while a later replacement keeps ours in the chain.
    const std::shared_ptr<std::wstring>* words;
};
std::vector<Replaced>& ReplacedControls() {
    static std::vector<Replaced> controls;
    return controls;
}

std::vector<Replaced>::iterator Find(HWND window) {
    auto& controls = ReplacedControls();
    return std::find_if(controls.begin(), controls.end(),
                        [window](const Replaced& r) { return r.window == window; });
}

LRESULT CALLBACK AnswerObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto replaced = Find(window);
    if (replaced == ReplacedControls().end())
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT &&
        replaced->words) {
        IAccessible* standard = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                                reinterpret_cast<void**>(&standard)))) {
            auto* wrapped = new WordsAccessible(standard, *replaced->words);
            const LRESULT result = LresultFromObject(IID_IAccessible, wParam, wrapped);
            wrapped->Release();
            return result;
        }
    }
    const WNDPROC original = replaced->original;
    if (message == WM_NCDESTROY)
        ReplacedControls().erase(replaced);
    return CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace

AccessibleValueText::AccessibleValueText(HWND control) : control_(control) {
    const auto original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswerObject)));
    if (original)
        ReplacedControls().push_back({control_, original, &words_});
}

AccessibleValueText::~AccessibleValueText() {
    const auto replaced = Find(control_);
    if (replaced == ReplacedControls().end())
        return;
    // Only while ours is still the control's procedure; under one put in after it, ours stays
    // and passes every message on.
    if (GetWindowLongPtrW(control_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AnswerObject)) {
        SetWindowLongPtrW(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replaced->original));
        ReplacedControls().erase(replaced);
    } else {
        replaced->words = nullptr;
    }
}

void AccessibleValueText::Set(const std::wstring& words) {
    if (words == *words_)
        return;
    *words_ = words;
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, control_, OBJID_CLIENT, CHILDID_SELF);
}

void AccessibleValueText::Set(std::string_view utf8) {
    WidenInto(utf8, converted_);
    Set(converted_);
}

}  // namespace platform::win32
