#include "platform/win32/AccessibleValueText.h"

#include <oleacc.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/Utf16.h"

namespace platform::win32 {
namespace {

// The system's object for the control, with its own value replaced by the words. Everything else
// is the system's answer, passed on.
class WordsAccessible final : public IAccessible {
public:
    WordsAccessible(IAccessible* inner, std::shared_ptr<const std::wstring> words)
        : inner_(inner), words_(std::move(words)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&count_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG count = InterlockedDecrement(&count_);
        if (count == 0) {
            inner_->Release();
            delete this;
        }
        return count;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return inner_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return inner_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return inner_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* failure,
                                     UINT* wrong) override {
        return inner_->Invoke(member, id, locale, flags, parameters, result, failure, wrong);
    }

    // IAccessible: the value in words, the rest as the system gives it.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (value && child.vt == VT_I4 && child.lVal == CHILDID_SELF && !words_->empty()) {
            *value = SysAllocString(words_->c_str());
            return *value ? S_OK : E_OUTOFMEMORY;
        }
        return inner_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return inner_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return inner_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return inner_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return inner_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return inner_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return inner_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return inner_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return inner_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return inner_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return inner_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return inner_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return inner_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return inner_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return inner_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return inner_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return inner_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return inner_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return inner_->put_accValue(child, value);
    }

private:
    ~WordsAccessible() = default;

    LONG count_ = 1;
    IAccessible* inner_;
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
