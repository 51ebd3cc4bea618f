#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/backend/NativeControls.h"
#include "platform/controls/Component.h"
#include "platform/core/Geometry.h"
#include "platform/graphics/Canvas.h"

class TWinControl;

// Anything with a place on a window: left, top, width and height in the parent's client pixels.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width; }
    int Height() const { return bounds_.height; }
    void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
    void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
    void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
    void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
    // Moves and sizes the control; a control that sizes itself may keep its own size. A negative
    // size counts as 0.
    void SetBounds(int left, int top, int width, int height);
    const platform::Rect& BoundsRect() const { return bounds_; }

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
    virtual void BoundsChanged(const platform::Rect& oldBounds);
    virtual void VisibleChanged();
    virtual void AccessibleTextChanged(bool name);

private:
    TWinControl* parent_ = nullptr;
    platform::Rect bounds_;
    bool visible_ = true;
    std::string accessibleName_;
    std::string accessibleDescription_;
};

// A control without a window of its own: its parent paints it, in creation order. Having no
// native window, it is described to assistive technology by its parent's native window.
class TGraphicControl : public TControl, public platform::backend::DescribedGraphic {
public:
    using TControl::TControl;
    ~TGraphicControl() override;
    virtual void Paint(platform::Canvas& canvas) = 0;
    // Whether painting covers the whole of the control's rectangle.
    virtual bool PaintsOpaque() const { return false; }

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    void BoundsChanged(const platform::Rect& oldBounds) override;
    void VisibleChanged() override;
    void AccessibleTextChanged(bool name) override;

private:
    void Tell(platform::backend::GraphicChange change);
    const std::string& GraphicName() const override { return AccessibleName(); }
    const std::string& GraphicDescription() const override { return AccessibleDescription(); }
    const platform::Rect& GraphicBounds() const override { return BoundsRect(); }
    bool GraphicVisible() const override { return Visible(); }
};

// A control with a native window of its own, which may hold other controls.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // The native side; present from construction to destruction.
    platform::backend::NativeControl& Native() const { return *native_; }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on);
    bool Focused() const { return native_->Focused(); }
    void SetFocus() { native_->SetFocus(); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Whether a wheel turn over its window that no control took goes to this control.
    virtual bool TakesWheel() const { return false; }

    void SetParent(TWinControl* parent) override;
    // Marks the whole control, or a rectangle of it, to be painted again. Nothing is marked
    // while its stored layout is applied: the end of loading gives the native side the bounds
    // and marks the whole control, once.
    void Invalidate() override;
    void InvalidateRect(const platform::Rect& rect);
    void Loaded() override;

    // The controls this one holds, in the order they were put there.
    const std::vector<TControl*>& Controls() const { return controls_; }
    // Paints the graphic controls it holds that meet `area`, in order. Each draws on its own: a
    // failure of one is reported after the paint, and the others are still painted.
    void PaintControls(platform::Canvas& canvas, const platform::Rect& area);
    // Calls `visit` with each part of `area` that no graphic control it holds paints opaquely:
    // rectangles that do not overlap. Nothing is allocated, so that a paint allocates nothing.
    template <typename Visit>
    void ForEachUncoveredPart(const platform::Rect& area, Visit&& visit) const {
        VisitUncoveredParts(
            area,
            [](void* v, const platform::Rect& part) {
                (*static_cast<std::remove_reference_t<Visit>*>(v))(part);
            },
            &visit);
    }
    // The smallest rectangle holding every pixel of `area` that painting it draws twice: where
    // graphic controls overlap, or where one is drawn over the uncovered parts' fill. Empty when
    // each pixel is drawn once.
    platform::Rect OverdrawnPart(const platform::Rect& area) const;
    // The windowed controls it holds, in Tab order.
    std::vector<TWinControl*> TabList() const;

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    // Takes the native side made for this control; called once, by the derived constructor.
    void SetNative(std::unique_ptr<platform::backend::NativeControl> native);
    // Takes the controls it holds out and destroys the native side, for a derived destructor
    // whose class the native side reports to: afterwards nothing reaches the native side.
    void ReleaseNative();
    void BoundsChanged(const platform::Rect& oldBounds) override;
    void VisibleChanged() override;
    void AccessibleTextChanged(bool name) override;

private:
    friend class TControl;
    void VisitUncoveredParts(const platform::Rect& area,
                             void (*visit)(void*, const platform::Rect&), void* context) const;

    std::unique_ptr<platform::backend::NativeControl> native_;
    std::vector<TControl*> controls_;
    int tabOrder_ = -1;
    bool tabStop_ = true;
    bool enabled_ = true;
};

namespace platform {
// Rounds n × m / d to the nearest integer, halves away from zero.
int MulDiv(int n, int m, int d);
}  // namespace platform
