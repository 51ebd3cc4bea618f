#pragma once

#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/controls/Component.h"

class QPainter;
class TWinControl;

// Anything with a place on a window: left, top, width and height in the parent's client pixels.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    // Moves and sizes the control; a control that sizes itself may keep its own size.
    void SetBounds(int left, int top, int width, int height);
    QRect BoundsRect() const { return QRect(left_, top_, width_, height_); }

    bool Visible() const { return visible_; }
    // Writing the value the control already has does nothing.
    void SetVisible(bool visible);

    // Marks the control's area on its window for repainting.
    virtual void Invalidate();

    // What assistive technology tells of the control: a short name and a longer description,
    // which a screen reader reads out. Nothing on the screen shows them.
    const std::string& AccessibleName() const { return accessibleName_; }
    const std::string& AccessibleDescription() const { return accessibleDescription_; }
    void SetAccessibleName(const std::string& name);
    void SetAccessibleDescription(const std::string& description);
    bool HasAccessibleText() const {
        return !accessibleName_.empty() || !accessibleDescription_.empty();
    }

    // Scales the place (and, for controls that do not size themselves, the size) by m / d, each
    // edge rounded to the nearest pixel, as the load scaling of a form does.
    virtual void ChangeScale(int m, int d);

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    // Lets a control size itself (a picture to its picture); the default keeps what was asked.
    virtual void AdjustSize(int& width, int& height) const;
    virtual void BoundsChanged(const QRect& oldBounds);
    virtual void VisibleChanged();
    // `which` is QAccessible::Name or QAccessible::Description.
    virtual void AccessibleTextChanged(QAccessible::Text which);

private:
    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    std::string accessibleName_;
    std::string accessibleDescription_;
};

// A control without a window of its own: its parent paints it, in creation order.
//
// Having no widget, it is known to assistive technology through an accessible object of its own,
// a picture at its place, which its parent's window lists among its children when the control
// carries an accessible name or description.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    ~TGraphicControl() override;
    virtual void Paint(QPainter& canvas) = 0;
    // Whether painting covers the whole of the control's rectangle.
    virtual bool PaintsOpaque() const { return false; }

    // The control's accessible object, made at the first request and kept while the control
    // lives.
    QAccessibleInterface* Accessible();

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    void BoundsChanged(const QRect& oldBounds) override;
    void VisibleChanged() override;
    void AccessibleTextChanged(QAccessible::Text which) override;

private:
    // Tells assistive technology, if any is listening, that the control's accessible object
    // changed.
    void NotifyAccessible(QAccessible::Event change);

    QAccessible::Id accessibleId_ = 0;  // 0 until the accessible object is made
};

// A control with a window of its own (a Qt widget), which may hold other controls.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    QWidget* Handle() const { return widget_; }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on);
    bool Focused() const;
    void SetFocus();

    void SetParent(TWinControl* parent) override;
    void Invalidate() override;
    void InvalidateRect(const QRect& rect);

    // The controls this one holds, in the order they were put there.
    const std::vector<TControl*>& Controls() const { return controls_; }
    // Paints the graphic controls it holds that meet `area`, in order.
    void PaintControls(QPainter& canvas, const QRect& area);
    // Whether a graphic control it holds paints every pixel of `area`.
    bool ControlsCover(const QRect& area) const;
    // The windowed controls it holds, in Tab order.
    std::vector<TWinControl*> TabList() const;

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    // Takes the widget that is this control's window; the control deletes it when destroyed.
    void SetHandle(QWidget* widget);
    void BoundsChanged(const QRect& oldBounds) override;
    void VisibleChanged() override;
    void AccessibleTextChanged(QAccessible::Text which) override;
    // Applies the Tab order of the windowed controls it holds to their widgets.
    void UpdateTabOrder();

private:
    friend class TControl;
    QPointer<QWidget> widget_;
    std::vector<TControl*> controls_;
    int tabOrder_ = -1;
    bool tabStop_ = true;
};

namespace platform {
// Rounds n × m / d to the nearest integer, halves away from zero.
int MulDiv(int n, int m, int d);
}  // namespace platform
