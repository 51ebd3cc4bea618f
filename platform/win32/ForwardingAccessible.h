/*
 * Gives derived classes a base that implements the whole of IAccessible by delegation, so that
 * each overrides just the answers it changes. A call arrives through the virtual table, reaches
 * the derived override if there is one, and otherwise goes to the wrapped object with the same
 * arguments and comes back with the same HRESULT. Lifetime is COM's: the object starts with its
 * creator's reference, and the last Release gives up the wrapped object and deletes this one.
 */
#pragma once

#include "platform/win32/WinApi.h"
// After the system's headers, which WinApi.h brings in its own order.
#include <oleacc.h>

namespace platform::win32 {

// The system's object for a window, passed on whole: each answer is the system's, until a class
// derived from this one gives its own. It holds one reference to the system's object.
class ForwardingAccessible : public IAccessible {
public:
    // Takes over the caller's reference to `inner` without adding one, so the caller must not
    // release it afterwards. `inner` must not be null, since the methods call it unchecked.
    explicit ForwardingAccessible(IAccessible* inner) : inner_(inner) {}
    // A copy would release the same inner reference a second time.
    ForwardingAccessible(const ForwardingAccessible&) = delete;
    ForwardingAccessible& operator=(const ForwardingAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        // IAccessible derives from IDispatch, which derives from IUnknown, so one pointer serves
        // all three ids.
        if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Any other interface comes from the inner object, and calls through it do not pass the
        // overrides here. A derived class that changes what such an interface tells must answer
        // its id itself, as FormAccessible does for IEnumVARIANT.
        return inner_->QueryInterface(id, object);
    }
    // Interlocked, so that references may be taken and dropped on different threads.
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&count_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because `count_` no longer exists once the object is
        // deleted.
        const LONG count = InterlockedDecrement(&count_);
        if (count == 0) {
            // Gives back the reference taken over in the constructor; it must come before the
            // delete, which ends the life of `inner_`.
            inner_->Release();
            delete this;
        }
        return count;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // The IDispatch methods work on the inner object as well, so a member reached by name or
        // DISPID is carried out there.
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

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        // Results are written straight into the caller's variables; a BSTR or an object returned
        // here is the caller's to free, as if the system had been asked directly.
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

protected:
    // Protected, so that no outside code can delete the object past its count; virtual, so that
    // the delete in Release also destroys the members of the derived class.
    virtual ~ForwardingAccessible() = default;

    // Open to derived classes, which ask it for the answers they extend; the reference stays with
    // this class, so they must not release it.
    IAccessible* const inner_;

private:
    // Starts at one, the creator's own reference, which the creator must release once it has
    // handed the object on.
    LONG count_ = 1;
};

}  // namespace platform::win32
