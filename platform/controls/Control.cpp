#include "platform/controls/Control.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "platform/controls/Accessible.h"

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
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const QRect old = BoundsRect();
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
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
        parent_->InvalidateRect(BoundsRect());
}

void TControl::SetAccessibleName(const std::string& name) {
    if (name == accessibleName_)
        return;
    accessibleName_ = name;
    AccessibleTextChanged(QAccessible::Name);
}

void TControl::SetAccessibleDescription(const std::string& description) {
    if (description == accessibleDescription_)
        return;
    accessibleDescription_ = description;
    AccessibleTextChanged(QAccessible::Description);
}

void TControl::ChangeScale(int m, int d) {
    using platform::MulDiv;
    const int l = MulDiv(left_, m, d);
    const int t = MulDiv(top_, m, d);
    const int r = MulDiv(left_ + width_, m, d);
    const int b = MulDiv(top_ + height_, m, d);
    SetBounds(l, t, r - l, b - t);
}

void TControl::AdjustSize(int&, int&) const {}
void TControl::BoundsChanged(const QRect&) {}
void TControl::VisibleChanged() {}
void TControl::AccessibleTextChanged(QAccessible::Text) {}

const platform::ClassInfo& TControl::StaticClass() {
    using namespace platform;
    static const ClassInfo info{
        "TControl",
        &TComponent::StaticClass(),
        {
            IntegerProperty("Left", &TControl::SetLeft),
            IntegerProperty("Top", &TControl::SetTop),
            IntegerProperty("Width", &TControl::SetWidth),
            IntegerProperty("Height", &TControl::SetHeight),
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
    if (accessibleId_)
        QAccessible::deleteAccessibleInterface(accessibleId_);
}

QAccessibleInterface* TGraphicControl::Accessible() {
    if (!accessibleId_) {
        accessibleId_ =
            QAccessible::registerAccessibleInterface(platform::NewGraphicAccessible(*this));
    }
    return QAccessible::accessibleInterface(accessibleId_);
}

void TGraphicControl::NotifyAccessible(QAccessible::Event change) {
    // Nothing has seen the control while its stored layout is applied, nor before it is on a
    // window; and without a listener there is no one to tell.
    if (Loading() || !Parent() || !HasAccessibleText() || !QAccessible::isActive())
        return;
    QAccessibleEvent event(Accessible(), change);
    QAccessible::updateAccessibility(&event);
}

void TGraphicControl::AccessibleTextChanged(QAccessible::Text which) {
    NotifyAccessible(which == QAccessible::Name ? QAccessible::NameChanged
                                                : QAccessible::DescriptionChanged);
}

void TGraphicControl::BoundsChanged(const QRect& oldBounds) {
    if (Parent() && Visible()) {
        Parent()->InvalidateRect(oldBounds);
        Parent()->InvalidateRect(BoundsRect());
    }
}

void TGraphicControl::VisibleChanged() {
    if (Parent())
        Parent()->InvalidateRect(BoundsRect());
    NotifyAccessible(Visible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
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
    // The controls held here may outlive this one only as orphans.
    for (TControl* c : std::vector<TControl*>(controls_))
        c->SetParent(nullptr);
    delete widget_.data();
}

void TWinControl::SetHandle(QWidget* widget) {
    widget_ = widget;
    BoundsChanged(BoundsRect());
    widget_->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
    AccessibleTextChanged(QAccessible::Name);
    AccessibleTextChanged(QAccessible::Description);
}

void TWinControl::SetParent(TWinControl* parent) {
    TControl::SetParent(parent);
    if (widget_) {
        widget_->setParent(parent ? parent->Handle() : nullptr);
        widget_->setGeometry(BoundsRect());
        widget_->setVisible(Visible());
    }
    if (parent)
        parent->UpdateTabOrder();
}

void TWinControl::SetTabOrder(int order) {
    tabOrder_ = order;
    if (Parent())
        Parent()->UpdateTabOrder();
}

void TWinControl::SetTabStop(bool on) {
    tabStop_ = on;
    if (widget_)
        widget_->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::Focused() const {
    return widget_ && widget_->hasFocus();
}

void TWinControl::SetFocus() {
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

std::vector<TWinControl*> TWinControl::TabList() const {
    std::vector<TWinControl*> list;
    for (TControl* c : controls_) {
        if (auto* w = dynamic_cast<TWinControl*>(c))
            list.push_back(w);
    }
    // Controls without a Tab order come last, in creation order.
    std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) {
        const unsigned ka = static_cast<unsigned>(a->TabOrder());
        const unsigned kb = static_cast<unsigned>(b->TabOrder());
        return ka < kb;
    });
    return list;
}

void TWinControl::UpdateTabOrder() {
    const auto list = TabList();
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i - 1]->Handle() && list[i]->Handle()) {
            QWidget::setTabOrder(list[i - 1]->Handle(), list[i]->Handle());
        }
    }
}

void TWinControl::Invalidate() {
    if (widget_)
        widget_->update();
}

void TWinControl::InvalidateRect(const QRect& rect) {
    if (widget_)
        widget_->update(rect);
}

void TWinControl::PaintControls(QPainter& canvas, const QRect& area) {
    for (TControl* c : controls_) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (g && g->Visible() && g->BoundsRect().intersects(area))
            g->Paint(canvas);
    }
}

bool TWinControl::ControlsCover(const QRect& area) const {
    for (TControl* c : controls_) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (g && g->Visible() && g->PaintsOpaque() && g->BoundsRect().contains(area))
            return true;
    }
    return false;
}

void TWinControl::BoundsChanged(const QRect&) {
    if (widget_)
        widget_->setGeometry(BoundsRect());
}

void TWinControl::VisibleChanged() {
    if (widget_)
        widget_->setVisible(Visible());
}

// The widget carries the texts itself: Qt's accessible object for it reads them from there and
// tells assistive technology when they change.
void TWinControl::AccessibleTextChanged(QAccessible::Text which) {
    if (!widget_)
        return;
    if (which == QAccessible::Name)
        widget_->setAccessibleName(QString::fromStdString(AccessibleName()));
    else
        widget_->setAccessibleDescription(QString::fromStdString(AccessibleDescription()));
}

const platform::ClassInfo& TWinControl::StaticClass() {
    using namespace platform;
    static const ClassInfo info{"TWinControl",
                                &TControl::StaticClass(),
                                {
                                    IntegerProperty("TabOrder", &TWinControl::SetTabOrder),
                                    BooleanProperty("TabStop", &TWinControl::SetTabStop),
                                }};
    return info;
}
const platform::ClassInfo& TWinControl::ClassType() const {
    return StaticClass();
}
