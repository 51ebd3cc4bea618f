/*
 * Lets assistive technology find a form's graphics, which have no windows of their own, as
 * children of the form. A request for the client object gets the system's object wrapped in
 * FormAccessible, which adds the graphics to the count, the enumeration and hit testing, and
 * routes questions about one of them to a GraphicAccessible made for the occasion. The objects
 * share one state with the form through a shared pointer, so they may outlive it and then report
 * that it is gone. A graphic's index in the shared list is its identity, both in child ids and in
 * the events sent on changes.
 */
#include "platform/win32/GraphicAccessibles.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/ForwardingAccessible.h"
#include "platform/win32/Utf16.h"

namespace platform::win32 {

// What the form's objects share with the form: its window, its graphics, and whether it is still
// there. Every graphic a reader has been shown keeps its place in `seen`, so that its child id
// stays the same for as long as the form lives; a graphic that is gone leaves a null behind.
struct GraphicAccessibles::Shared {
    // The window whose client coordinates the graphics' bounds are given in.
    HWND form = nullptr;
    backend::FormEvents* events = nullptr;  // null once the form is gone
    std::vector<const backend::DescribedGraphic*> seen;

    // The form's graphics now, in painting order, each known in `seen`.
    std::vector<const backend::DescribedGraphic*> Current() {
        // An object may still be asked after the form is gone; it then finds no graphics.
        if (!events)
            return {};
        std::vector<const backend::DescribedGraphic*> graphics = events->DescribedGraphics();
        // New graphics are added at the end, never in between, so the indexes already handed out
        // stay true. The order of `seen` is that of first sight, not of painting.
        for (const backend::DescribedGraphic* graphic : graphics) {
            if (std::find(seen.begin(), seen.end(), graphic) == seen.end())
                seen.push_back(graphic);
        }
        return graphics;
    }
    // Gives `seen.size()` for a graphic not known, which callers must check unless Current has
    // just listed it. A forgotten graphic's null matches no graphic.
    std::size_t IndexOf(const backend::DescribedGraphic& graphic) const {
        return static_cast<std::size_t>(std::find(seen.begin(), seen.end(), &graphic) -
                                        seen.begin());
    }
};

namespace {

using Shared = GraphicAccessibles::Shared;

// A graphic's child id in its form's object: apart from the child windows' ids, which count from
// 1, so that an id an event named still means the same graphic when the reader asks.
constexpr LONG kFirstGraphicId = 0x10000;

// An object a reader holds whose window or control is gone.
constexpr HRESULT kGone = RPC_E_DISCONNECTED;

// The right and bottom edges are outside: from 10 to 15, x may be 10 to 14. Two graphics side by
// side thus never both claim a point on their common edge.
bool Covers(const Rect& r, const POINT& p) {
    return p.x >= r.left && p.x < r.right() && p.y >= r.top && p.y < r.bottom();
}

// Any other type or number is not the object itself, and a graphic has no children that it could
// name.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT Words(const std::string& utf8, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // S_FALSE with a null string is how IAccessible says that there is no such text, as opposed to
    // a failure.
    if (utf8.empty())
        return S_FALSE;
    // The length is passed on, so the copy does not depend on a terminator; the caller frees the
    // string.
    const std::wstring wide = Widen(utf8);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The parts of IDispatch that no reader uses: the objects are read through their own table.
template <class Interface>
class NoAutomation : public Interface {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // Zero says that there is no type information, which agrees with the refusals below.
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                     EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
};

// One graphic control, as a reader finds it among the form's children.
class GraphicAccessible final : public NoAutomation<IAccessible> {
public:
    // Holds an index and not a pointer to the graphic, because a reader may keep this object after
    // the graphic is destroyed; the slot in `seen` is then null.
    GraphicAccessible(std::shared_ptr<Shared> shared, std::size_t index)
        : shared_(std::move(shared)), index_(index) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (id != IID_IUnknown && id != IID_IDispatch && id != IID_IAccessible)
            return E_NOINTERFACE;
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&count_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is read into a local, since the member is gone after the delete.
        const LONG count = InterlockedDecrement(&count_);
        if (count == 0)
            delete this;
        return count;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        // A graphic that is gone has no parent to give, even while the window still exists.
        if (!Graphic())
            return kGone;
        // The window is asked for its client object afresh, so this object need not hold a
        // reference to the form's.
        return AccessibleObjectFromWindow(shared_->form, static_cast<DWORD>(OBJID_CLIENT),
                                          IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return Graphic() ? S_OK : kGone;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
        if (child)
            *child = nullptr;
        // A graphic is a leaf, so no child id is valid here.
        return Graphic() ? E_INVALIDARG : kGone;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // The lambda only picks the text; Read makes the checks and the conversion for name and
        // description alike.
        return Read(child, name, [](const backend::DescribedGraphic& g) -> const std::string& {
            return g.GraphicName();
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return Read(child, description,
                    [](const backend::DescribedGraphic& g) -> const std::string& {
                        return g.GraphicDescription();
                    });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (value)
            *value = nullptr;
        // The second argument is the answer for a graphic that is there: a picture has no value. A
        // graphic that is gone, or a wrong child id, still gets its own error.
        return Check(child, DISP_E_MEMBERNOTFOUND);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        // Emptied before the checks, so that on an error the reader gets a VARIANT it can clear.
        VariantInit(role);
        const HRESULT checked = Check(child, S_OK);
        if (checked != S_OK)
            return checked;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_GRAPHIC;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state)
            return E_POINTER;
        VariantInit(state);
        const HRESULT checked = Check(child, S_OK);
        if (checked != S_OK)
            return checked;
        state->vt = VT_I4;
        state->lVal = STATE_SYSTEM_READONLY;
        // Check has returned S_OK, so Graphic() is not null here. A graphic counts as invisible
        // when it is hidden itself or when its form's window is.
        if (!Graphic()->GraphicVisible() || !IsWindowVisible(shared_->form))
            state->lVal |= STATE_SYSTEM_INVISIBLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        if (help)
            *help = nullptr;
        // S_FALSE with nothing filled in: the graphic is there but has no help text.
        return Check(child, S_FALSE);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return Check(child, S_FALSE);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (shortcut)
            *shortcut = nullptr;
        return Check(child, S_FALSE);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        // A graphic neither takes the focus nor holds a selection, so both questions get the same
        // empty answer.
        return Nothing(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return Nothing(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (action)
            *action = nullptr;
        return Check(child, S_FALSE);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT child) override {
        return Check(child, DISP_E_MEMBERNOTFOUND);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        // The four results are already zero, so a failed check leaves no stale rectangle with the
        // reader.
        const HRESULT checked = Check(child, S_OK);
        if (checked != S_OK)
            return checked;
        const Rect& bounds = Graphic()->GraphicBounds();
        // Readers work in screen coordinates. With the client area's corner at (200, 150) on the
        // screen, bounds at (10, 20) are reported at (210, 170); width and height pass unchanged.
        POINT corner{bounds.left, bounds.top};
        ClientToScreen(shared_->form, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = bounds.width;
        *height = bounds.height;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT start, VARIANT* end) override {
        // Emptied even though navigation is refused, so that the reader does not take an old value
        // for a result.
        if (end)
            VariantInit(end);
        return Check(start, DISP_E_MEMBERNOTFOUND);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        if (!child)
            return E_POINTER;
        VariantInit(child);
        const backend::DescribedGraphic* graphic = Graphic();
        if (!graphic)
            return kGone;
        POINT point{x, y};
        // The reverse of accLocation: the point comes in screen coordinates and the bounds are in
        // the form's.
        ScreenToClient(shared_->form, &point);
        const Rect& bounds = graphic->GraphicBounds();
        // Outside the bounds the answer is S_FALSE with the VARIANT left empty.
        if (!Covers(bounds, point))
            return S_FALSE;
        // There is nothing below a graphic, so a hit is the object itself.
        child->vt = VT_I4;
        child->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return Check(child, DISP_E_MEMBERNOTFOUND);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR) override {
        return Check(child, DISP_E_MEMBERNOTFOUND);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR) override {
        return Check(child, DISP_E_MEMBERNOTFOUND);
    }

private:
    // Private, so that only Release destroys the object; it must therefore be made with `new`.
    ~GraphicAccessible() = default;

    // The graphic, or null when the form is gone or the graphic was forgotten. The first test
    // matters because the form clears `seen` at its end; callers look the graphic up again on each
    // call and do not keep the pointer.
    const backend::DescribedGraphic* Graphic() const {
        return shared_->events && index_ < shared_->seen.size() ? shared_->seen[index_] : nullptr;
    }
    // `answer` for the object itself while its graphic is there.
    HRESULT Check(const VARIANT& child, HRESULT answer) const {
        // Tested before the child id, so that a reader holding a dead object learns that it is
        // gone, whatever it asked about.
        if (!Graphic())
            return kGone;
        return IsSelf(child) ? answer : E_INVALIDARG;
    }
    template <typename Text>
    HRESULT Read(const VARIANT& child, BSTR* out, Text text) const {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // `text` is called only after the check, which makes the dereference valid; it returns a
        // reference, so the string is not copied before it is widened.
        const HRESULT checked = Check(child, S_OK);
        return checked == S_OK ? Words(text(*Graphic()), out) : checked;
    }
    HRESULT Nothing(VARIANT* out) const {
        if (!out)
            return E_POINTER;
        // The VARIANT is empty in both cases; only the result tells "nothing" from "gone".
        VariantInit(out);
        return Graphic() ? S_FALSE : kGone;
    }

    LONG count_ = 1;
    std::shared_ptr<Shared> shared_;
    std::size_t index_;
};

// The children of the form's object, as AccessibleChildren hands them to a reader.
class ChildList final : public IEnumVARIANT {
public:
    // Takes over the references held in the VARIANTs; the caller must not clear them.
    explicit ChildList(std::vector<VARIANT> children) : children_(std::move(children)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (id != IID_IUnknown && id != IID_IEnumVARIANT)
            return E_NOINTERFACE;
        *object = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&count_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG count = InterlockedDecrement(&count_);
        if (count == 0)
            delete this;
        return count;
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* out, ULONG* fetched) override {
        // A null array is accepted when no items are wanted.
        if (!out && wanted)
            return E_POINTER;
        ULONG given = 0;
        // With five children and `next_` at 3, a request for four gives two, leaves `next_` at 5
        // and returns S_FALSE, which tells the reader that the list has ended.
        while (given < wanted && next_ < children_.size()) {
            VariantInit(&out[given]);
            // The copy takes its own reference to an object, so the reader clears its items while
            // the list keeps its own for Reset and Clone.
            VariantCopy(&out[given], &children_[next_]);
            ++given;
            ++next_;
        }
        if (fetched)
            *fetched = given;
        return given == wanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        // `next_` never passes the size, so the subtraction cannot wrap. Skipping four with three
        // left stops at the end and returns S_FALSE.
        const std::size_t left = children_.size() - next_;
        next_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override {
        if (!copy)
            return E_POINTER;
        std::vector<VARIANT> children(children_.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            VariantInit(&children[i]);
            // Each list clears its items when destroyed, so the clone needs references of its own;
            // copying the bare structures would release them twice.
            VariantCopy(&children[i], &children_[i]);
        }
        auto* list = new ChildList(std::move(children));
        // A clone goes on from the same place as its source, not from the start.
        list->next_ = next_;
        *copy = list;
        return S_OK;
    }

private:
    ~ChildList() {
        // Drops the list's reference to each child object; objects the reader obtained have theirs
        // and live on.
        for (VARIANT& child : children_)
            VariantClear(&child);
    }

    LONG count_ = 1;
    std::vector<VARIANT> children_;
    std::size_t next_ = 0;
};

// The system's object for the form's client area, with the graphics added after its own
// children. Everything about the form itself is the system's answer, passed on.
class FormAccessible final : public ForwardingAccessible {
public:
    // The reference to `inner` passes to the base class, which releases it.
    FormAccessible(IAccessible* inner, std::shared_ptr<Shared> shared)
        : ForwardingAccessible(inner), shared_(std::move(shared)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        // Answered here because the base would hand out the system's own enumerator, which does
        // not know the graphics. The new list is a snapshot of the children at this moment, and
        // its first reference is the caller's.
        if (object && id == IID_IEnumVARIANT) {
            *object = static_cast<IEnumVARIANT*>(new ChildList(Children()));
            return S_OK;
        }
        return ForwardingAccessible::QueryInterface(id, object);
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        // The graphics count as children after the system's, and GraphicFor reads positions in
        // that same order.
        if (!count)
            return E_POINTER;
        *count = InnerCount() + static_cast<LONG>(shared_->Current().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // The object comes with one reference, which passes to the reader. An id that names no
        // graphic goes to the system's object.
        if (auto* graphic = GraphicFor(child)) {
            *object = graphic;
            return S_OK;
        }
        return inner_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        // The system is asked first. Only when it names the client area itself can a graphic be
        // under the point; a child window or a miss is passed on as it is.
        const HRESULT inner = inner_->accHitTest(x, y, child);
        // A child window lies above the pictures; outside the client there is nothing to find.
        if (FAILED(inner) || !child || !(child->vt == VT_I4 && child->lVal == CHILDID_SELF))
            return inner;
        POINT point{x, y};
        ScreenToClient(shared_->form, &point);
        // Kept in a local because the loop walks it backwards; the call also puts each graphic
        // into `seen`, so IndexOf below finds it.
        const std::vector<const backend::DescribedGraphic*> graphics = shared_->Current();
        // The last painted lies on top; what is hidden is not there to be found.
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if ((*g)->GraphicVisible() && Covers((*g)->GraphicBounds(), point)) {
                // The VARIANT held a plain number, so nothing needs clearing before it is
                // overwritten. The new object's only reference goes to the reader with it.
                child->vt = VT_DISPATCH;
                child->pdispVal = new GraphicAccessible(shared_, shared_->IndexOf(**g));
                return S_OK;
            }
        }
        // No graphic there: the answer stays the form itself.
        return inner;
    }

    // About a graphic by its child id, the graphic's object answers.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // The lambda gets either the system's object with the id unchanged or a graphic's object
        // with CHILDID_SELF, so one line serves both; the methods below follow the same pattern.
        return Either(child, [&](IAccessible* o, VARIANT c) { return o->get_accName(c, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return Either(child, [&](IAccessible* o, VARIANT c) { return o->get_accValue(c, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return Either(child, [&](IAccessible* o, VARIANT c) {
            return o->get_accDescription(c, description);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return Either(child, [&](IAccessible* o, VARIANT c) { return o->get_accRole(c, role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return Either(child, [&](IAccessible* o, VARIANT c) { return o->get_accState(c, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return Either(child, [&](IAccessible* o, VARIANT c) { return o->get_accHelp(c, help); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return Either(child, [&](IAccessible* o, VARIANT c) {
            return o->get_accHelpTopic(file, c, topic);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return Either(child, [&](IAccessible* o, VARIANT c) {
            return o->get_accKeyboardShortcut(c, shortcut);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return Either(child, [&](IAccessible* o, VARIANT c) {
            return o->get_accDefaultAction(c, action);
        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return Either(child, [&](IAccessible* o, VARIANT c) { return o->accSelect(flags, c); });
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return Either(child, [&](IAccessible* o, VARIANT c) {
            return o->accLocation(left, top, width, height, c);
        });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return Either(child, [&](IAccessible* o, VARIANT c) { return o->accDoDefaultAction(c); });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return Either(child, [&](IAccessible* o, VARIANT c) { return o->put_accName(c, name); });
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return Either(child, [&](IAccessible* o, VARIANT c) { return o->put_accValue(c, value); });
    }

private:
    ~FormAccessible() override = default;

    LONG InnerCount() const {
        // A system object that cannot count is taken to have no children, so the graphics'
        // positions then start at 1.
        LONG count = 0;
        return SUCCEEDED(inner_->get_accChildCount(&count)) ? count : 0;
    }

    // The object of the graphic a child id names: its own id, or its place after the system's
    // children for a reader that counts them; null for any other id.
    GraphicAccessible* GraphicFor(const VARIANT& child) const {
        // CHILDID_SELF is 0, so questions about the form itself leave here and reach the system's
        // object.
        if (child.vt != VT_I4 || child.lVal <= 0)
            return nullptr;
        // Called before any look into `seen`, because it adds graphics that appeared since the
        // last request.
        const std::vector<const backend::DescribedGraphic*> graphics = shared_->Current();
        std::size_t index = shared_->seen.size();
        if (child.lVal >= kFirstGraphicId) {
            // The id 0x10002 means index 2 in `seen`. The slot is null once its graphic is
            // forgotten, and its id is not given to another graphic.
            index = static_cast<std::size_t>(child.lVal - kFirstGraphicId);
            if (index >= shared_->seen.size() || !shared_->seen[index])
                return nullptr;
        } else {
            // Positions count from 1. With three system children and two graphics, 4 is place 0, 5
            // is place 1, and 6 names nothing; 1 to 3 give a negative place and stay with the
            // system.
            const LONG place = child.lVal - InnerCount() - 1;
            if (place < 0 || static_cast<std::size_t>(place) >= graphics.size())
                return nullptr;
            // A place follows the painting order of the moment, so it is turned into the lasting
            // index before an object is made of it.
            index = shared_->IndexOf(*graphics[static_cast<std::size_t>(place)]);
        }
        // Made anew with one reference, which the caller must release or hand on.
        return new GraphicAccessible(shared_, index);
    }

    template <typename Ask>
    HRESULT Either(const VARIANT& child, Ask ask) {
        GraphicAccessible* graphic = GraphicFor(child);
        if (!graphic)
            return ask(inner_, child);
        // Seen from the graphic's own object, the child asked about is the object itself; its
        // Check would refuse the form's id.
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        const HRESULT result = ask(graphic, self);
        // The object served this one question. Its results are already in the reader's variables
        // and do not depend on it.
        graphic->Release();
        return result;
    }

    // The system's children, then every graphic.
    std::vector<VARIANT> Children() const {
        std::vector<VARIANT> children;
        const LONG count = InnerCount();
        if (count > 0) {
            // AccessibleChildren writes into the array and may give fewer than asked for, so it is
            // sized first and cut to `obtained` afterwards.
            children.resize(static_cast<std::size_t>(count));
            LONG obtained = 0;
            if (FAILED(AccessibleChildren(inner_, 0, count, children.data(), &obtained)))
                obtained = 0;
            children.resize(static_cast<std::size_t>(obtained));
        }
        // Each VARIANT holds the first reference of its new object, which the ChildList receiving
        // this vector releases in its destructor.
        for (const backend::DescribedGraphic* graphic : shared_->Current()) {
            VARIANT child;
            child.vt = VT_DISPATCH;
            child.pdispVal = new GraphicAccessible(shared_, shared_->IndexOf(*graphic));
            children.push_back(child);
        }
        return children;
    }

    std::shared_ptr<Shared> shared_;
};

}  // namespace

GraphicAccessibles::GraphicAccessibles(HWND form, backend::FormEvents& events)
    : shared_(std::make_shared<Shared>()) {
    shared_->form = form;
    // Kept as a plain pointer, so `events` must stay valid until this object is destroyed.
    shared_->events = &events;
}

GraphicAccessibles::~GraphicAccessibles() {
    // Readers may still hold objects that share this state. From here on the graphics' objects
    // answer kGone and the form's object lists no graphics, so none of them follows a pointer into
    // the destroyed form.
    shared_->events = nullptr;
    shared_->seen.clear();
}

LRESULT GraphicAccessibles::AnswerClientObject(WPARAM wParam) {
    IAccessible* standard = nullptr;
    // Without a system object there is nothing to wrap; 0 says that no object is given.
    if (FAILED(CreateStdAccessibleObject(shared_->form, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    // Puts the present graphics into `seen` before the reader has the object, so Notify reports
    // their changes from now on.
    shared_->Current();
    // Takes over the reference to `standard`, which is therefore not released here.
    auto* form = new FormAccessible(standard, shared_);
    const LRESULT result = LresultFromObject(IID_IAccessible, wParam, form);
    // LresultFromObject takes the references it needs, so the creator's own is dropped here;
    // without that the object would never be freed.
    form->Release();
    return result;
}

void GraphicAccessibles::Notify(const backend::DescribedGraphic& graphic,
                                backend::GraphicChange change) {
    // A graphic no reader has been shown needs no news: nothing is done at a step until then.
    const std::size_t index = shared_->IndexOf(graphic);
    if (index >= shared_->seen.size())
        return;
    // The starting value is the answer for DescriptionChanged, which is why that case only breaks.
    DWORD event = EVENT_OBJECT_DESCRIPTIONCHANGE;
    switch (change) {
        case backend::GraphicChange::Shown:
            event = EVENT_OBJECT_SHOW;
            break;
        case backend::GraphicChange::Hidden:
            event = EVENT_OBJECT_HIDE;
            break;
        case backend::GraphicChange::NameChanged:
            event = EVENT_OBJECT_NAMECHANGE;
            break;
        case backend::GraphicChange::DescriptionChanged:
            break;
    }
    // The event names the graphic by the id that GraphicFor decodes: the third graphic seen is
    // sent as 0x10002, and a reader asking the form's object about that id gets the same graphic.
    NotifyWinEvent(event, shared_->form, OBJID_CLIENT,
                   kFirstGraphicId + static_cast<LONG>(index));
}

void GraphicAccessibles::Forget(const backend::DescribedGraphic& graphic) {
    // The slot is emptied and not erased, since erasing would shift the indexes of the graphics
    // after it. The null also keeps a later graphic at the same address from taking over the old
    // id: Current finds no match and gives it a new place.
    const std::size_t index = shared_->IndexOf(graphic);
    if (index < shared_->seen.size())
        shared_->seen[index] = nullptr;
}

}  // namespace platform::win32
