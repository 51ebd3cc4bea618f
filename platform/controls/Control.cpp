#include "platform/controls/Control.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Guard.h"

using platform::Rect;
using platform::backend::GraphicChange;

namespace platform {
int MulDiv(int n, int m, int d) {
    if (d == 0)
        return -1;
    const long long product = static_cast<long long>(n) * m;
    const long long half = std::llabs(static_cast<long long>(d)) / 2;
    const bool negative = (product < 0) != (d < 0);
    const long long magnitude =
        (std::llabs(product) + half) / std::llabs(static_cast<long long>(d));
    return static_cast<int>(negative ? -magnitude : magnitude);
}
}  // namespace platform

// ---- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    if (parent == this)
        throw EInvalidOperation("A control cannot be its own parent");
    if (parent_) {
        Invalidate();
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->controls_.push_back(this);
        Invalidate();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    AdjustSize(width, height);
    const Rect wanted{left, top, std::max(0, width), std::max(0, height)};
    if (wanted == bounds_)
        return;
    const Rect old = bounds_;
    bounds_ = wanted;
    BoundsChanged(old);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    VisibleChanged();
}

void TControl::Invalidate() {
    if (parent_ && visible_)
        parent_->InvalidateRect(bounds_);
}

void TControl::SetAccessibleName(const std::string& name) {
    if (name == accessibleName_)
        return;
    accessibleName_ = name;
    AccessibleTextChanged(true);
}

void TControl::SetAccessibleDescription(const std::string& description) {
    if (description == accessibleDescription_)
        return;
    accessibleDescription_ = description;
    AccessibleTextChanged(false);
}

void TControl::ChangeScale(int m, int d) {
    using platform::MulDiv;
    const int l = MulDiv(Left(), m, d);
    const int t = MulDiv(Top(), m, d);
    const int r = MulDiv(bounds_.right(), m, d);
    const int b = MulDiv(bounds_.bottom(), m, d);
    SetBounds(l, t, r - l, b - t);
}

void TControl::AdjustSize(int&, int&) const {}
void TControl::BoundsChanged(const Rect&) {}
void TControl::VisibleChanged() {}
void TControl::AccessibleTextChanged(bool) {}

const platform::ClassInfo& TControl::StaticClass() {
    using namespace platform;
    static const ClassInfo info{
        "TControl",
        &TComponent::StaticClass(),
        {
            IntegerProperty("Left", &TControl::SetLeft, kCoordinateRange),
            IntegerProperty("Top", &TControl::SetTop, kCoordinateRange),
            IntegerProperty("Width", &TControl::SetWidth, kSizeRange),
            IntegerProperty("Height", &TControl::SetHeight, kSizeRange),
            BooleanProperty("Visible", &TControl::SetVisible),
            StringProperty("AccessibleName", &TControl::SetAccessibleName),
            StringProperty("AccessibleDescription", &TControl::SetAccessibleDescription),
        }};
    return info;
}
const platform::ClassInfo& TControl::ClassType() const {
    return StaticClass();
}

// ---- TGraphicControl

TGraphicControl::~TGraphicControl() {
    if (Parent())
        Parent()->Native().GraphicDestroyed(*this);
}

void TGraphicControl::Tell(GraphicChange change) {
    // Nothing has seen the control while its stored layout is applied.
    if (!Loading() && Parent() && HasAccessibleText())
        Parent()->Native().GraphicChanged(*this, change);
}

void TGraphicControl::AccessibleTextChanged(bool name) {
    Tell(name ? GraphicChange::NameChanged : GraphicChange::DescriptionChanged);
}

void TGraphicControl::BoundsChanged(const Rect& oldBounds) {
    if (Parent() && Visible()) {
        Parent()->InvalidateRect(oldBounds);
        Parent()->InvalidateRect(BoundsRect());
    }
}

void TGraphicControl::VisibleChanged() {
    if (Parent())
        Parent()->InvalidateRect(BoundsRect());
    Tell(Visible() ? GraphicChange::Shown : GraphicChange::Hidden);
}

const platform::ClassInfo& TGraphicControl::StaticClass() {
    static const platform::ClassInfo info{"TGraphicControl", &TControl::StaticClass(), {}};
    return info;
}
const platform::ClassInfo& TGraphicControl::ClassType() const {
    return StaticClass();
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // The controls held here may outlive this one only as orphans; their native windows leave
    // this one's before it goes.
    for (TControl* c : std::vector<TControl*>(controls_))
        c->SetParent(nullptr);
}

void TWinControl::SetNative(std::unique_ptr<platform::backend::NativeControl> native) {
    native_ = std::move(native);
    native_->SetBounds(BoundsRect());
    native_->SetTabStop(tabStop_);
}

void TWinControl::ReleaseNative() {
    for (TControl* c : std::vector<TControl*>(controls_))
        c->SetParent(nullptr);
    native_.reset();
}

void TWinControl::SetParent(TWinControl* parent) {
    TControl::SetParent(parent);
    native_->SetParent(parent ? parent->native_.get() : nullptr);
    if (parent) {
        native_->SetBounds(BoundsRect());
        native_->SetVisible(Visible());
    }
}

void TWinControl::SetTabOrder(int order) {
    tabOrder_ = order;
}

void TWinControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    native_->SetEnabled(enabled);
}

void TWinControl::SetTabStop(bool on) {
    tabStop_ = on;
    native_->SetTabStop(on);
}

std::vector<TWinControl*> TWinControl::TabList() const {
    std::vector<TWinControl*> list;
    for (TControl* c : controls_) {
        if (auto* w = dynamic_cast<TWinControl*>(c))
            list.push_back(w);
    }
    // Controls without a Tab order come last, in creation order.
    std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) {
        return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder());
    });
    return list;
}

// Applying a stored layout sets each property of every control one by one, about 300 changes
// that each marked a rectangle; where the system keeps the marks in a server of its own (Wine),
// each was a request to it.
void TWinControl::Invalidate() {
    if (native_ && !Loading())
        native_->Invalidate({0, 0, Width(), Height()});
}

void TWinControl::InvalidateRect(const Rect& rect) {
    if (native_ && !Loading())
        native_->Invalidate(rect);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    if (native_)
        native_->SetBounds(BoundsRect());
    Invalidate();
}

void TWinControl::PaintControls(platform::Canvas& canvas, const Rect& area) {
    for (TControl* c : controls_) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (g && g->Visible() && g->BoundsRect().intersects(area))
            platform::GuardedPaint([&] { g->Paint(canvas); });
    }
}

namespace {

// The graphic controls among `controls` that paint, with their rectangles.
template <typename Visit>
void ForEachShownGraphic(const std::vector<TControl*>& controls, Visit visit) {
    for (TControl* c : controls) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (g && g->Visible() && !g->BoundsRect().isEmpty())
            visit(*g, g->BoundsRect());
    }
}

// The pieces of `from` outside `hole`: the rows above and below the hole across the whole width,
// and the pieces left and right of it between them. Each is handed to `piece`.
template <typename Piece>
void ForEachPieceOutside(const Rect& from, const Rect& hole, Piece piece) {
    const Rect cut = from.intersected(hole);
    if (cut.isEmpty()) {
        piece(from);
        return;
    }
    const Rect pieces[] = {
        {from.left, from.top, from.width, cut.top - from.top},
        {from.left, cut.bottom(), from.width, from.bottom() - cut.bottom()},
        {from.left, cut.top, cut.left - from.left, cut.height},
        {cut.right(), cut.top, from.right() - cut.right(), cut.height},
    };
    for (const Rect& p : pieces) {
        if (!p.isEmpty())
            piece(p);
    }
}

// `part` less the opaque graphic controls from `next` on, in order; the recursion is as deep as
// there are opaque controls over it.
void VisitUncovered(const std::vector<TControl*>& controls, std::size_t next, const Rect& part,
                    void (*visit)(void*, const Rect&), void* context) {
    for (std::size_t i = next; i < controls.size(); ++i) {
        auto* g = dynamic_cast<TGraphicControl*>(controls[i]);
        if (g && g->Visible() && g->PaintsOpaque() && g->BoundsRect().intersects(part)) {
            ForEachPieceOutside(part, g->BoundsRect(), [&](const Rect& piece) {
                VisitUncovered(controls, i + 1, piece, visit, context);
            });
            return;
        }
    }
    visit(context, part);
}

}  // namespace

void TWinControl::VisitUncoveredParts(const Rect& area, void (*visit)(void*, const Rect&),
                                      void* context) const {
    if (!area.isEmpty())
        VisitUncovered(controls_, 0, area, visit, context);
}

Rect TWinControl::OverdrawnPart(const Rect& area) const {
    // Layers meet where two shown graphic controls overlap, or where one lies over the fill.
    Rect overdrawn;
    ForEachShownGraphic(controls_, [&](const TGraphicControl& a, const Rect& first) {
        bool later = false;
        ForEachShownGraphic(controls_, [&](const TGraphicControl& b, const Rect& second) {
            if (later)
                overdrawn = overdrawn.united(first.intersected(second).intersected(area));
            later = later || &a == &b;
        });
    });
    ForEachUncoveredPart(area, [&](const Rect& fill) {
        ForEachShownGraphic(controls_, [&](const TGraphicControl&, const Rect& bounds) {
            overdrawn = overdrawn.united(fill.intersected(bounds));
        });
    });
    return overdrawn;
}

void TWinControl::BoundsChanged(const Rect&) {
    // A stored layout sets the four sides one by one; the native side takes them once, when the
    // layout has been applied: a move of a native window is costly, under Wine many requests to
    // its server (docs/measurements.md).
    if (native_ && !Loading())
        native_->SetBounds(BoundsRect());
}

void TWinControl::VisibleChanged() {
    if (native_)
        native_->SetVisible(Visible());
}

void TWinControl::AccessibleTextChanged(bool name) {
    if (!native_)
        return;
    if (name)
        native_->SetAccessibleName(AccessibleName());
    else
        native_->SetAccessibleDescription(AccessibleDescription());
}

const platform::ClassInfo& TWinControl::StaticClass() {
    using namespace platform;
    static const ClassInfo info{
        "TWinControl",
        &TControl::StaticClass(),
        {
            IntegerProperty("TabOrder", &TWinControl::SetTabOrder, IntegerRange{-1, 32767}),
            BooleanProperty("TabStop", &TWinControl::SetTabStop),
        }};
    return info;
}
const platform::ClassInfo& TWinControl::ClassType() const {
    return StaticClass();
}
