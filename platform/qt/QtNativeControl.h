#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/backend/NativeControls.h"

namespace platform::qt {

QRect ToQRect(const Rect& r);
QFont ToQFont(const backend::FontDescription& font);

// The native control a widget of this back end belongs to, or null for any other widget.
backend::NativeControl* NativeOf(const QWidget* widget);
void SetNativeOf(QWidget& widget, backend::NativeControl* control);

// What every native control of this back end is: a widget, owned by the control. The widget
// is deleted with it, never re-parented to the desktop or shown on the way.
class WidgetHolder {
public:
    virtual ~WidgetHolder() = default;
    virtual QWidget* Widget() const = 0;
};

// The common part of the native controls over a widget of type W.
template <class Base, class W>
class QtNativeControl : public Base, public WidgetHolder {
public:
    explicit QtNativeControl(W* widget) : widget_(widget) { SetNativeOf(*widget, this); }
    ~QtNativeControl() override { delete widget_.data(); }

    QWidget* Widget() const override { return widget_; }
    W* Typed() const { return widget_; }

    void SetParent(backend::NativeControl* parent) override {
        auto* holder = dynamic_cast<WidgetHolder*>(parent);
        if (!holder) {
            widget_->hide();
            widget_->setParent(nullptr);
            return;
        }
        widget_->setParent(holder->Widget());
    }
    void SetBounds(const Rect& bounds) override { widget_->setGeometry(ToQRect(bounds)); }
    void SetVisible(bool visible) override {
        // Only a child is shown here; a top-level window is shown through NativeForm::Show.
        if (!visible || widget_->parentWidget())
            widget_->setVisible(visible);
    }
    void SetTabStop(bool on) override {
        widget_->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    }
    void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
    bool Focused() const override { return widget_->hasFocus(); }
    void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }
    void SetFont(const backend::FontDescription& font) override { widget_->setFont(ToQFont(font)); }
    void SetAccessibleName(const std::string& name) override {
        widget_->setAccessibleName(QString::fromStdString(name));
    }
    void SetAccessibleDescription(const std::string& description) override {
        widget_->setAccessibleDescription(QString::fromStdString(description));
    }
    void Invalidate(const Rect& area) override { widget_->update(ToQRect(area)); }

private:
    QPointer<W> widget_;
};

}  // namespace platform::qt
