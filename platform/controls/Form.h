#pragma once

#include <string>
#include <vector>

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"
#include "platform/controls/Control.h"
#include "platform/controls/Font.h"

class TForm;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

namespace platform {
// The owner of forms that ends the program when its main form is closed: the application
// object. A form reaches it through its owner, so the controls know nothing of the application.
class FormHost {
public:
    virtual bool IsMainForm(const TForm& form) const = 0;
    virtual void Terminate() = 0;

protected:
    ~FormHost() = default;
};
}  // namespace platform

// A top-level window. It paints its colour, then the graphic controls it holds in creation order;
// its windowed controls (slider, edit box) lie above them. Its size is its client area: the
// system adds the frame and chooses where it opens. Controls keep their places when it is
// resized; there are never scroll bars, and the window colour fills any extra area.
//
// Tab and Shift+Tab go through its windowed controls in Tab order, and a wheel turn over it that
// no control took goes to the first control in Tab order that takes the wheel (the slider),
// wherever the focus is: the form decides both, each back end only carries them out.
class TForm : public TWinControl, public platform::backend::FormEvents {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // The forms that exist now, the oldest first.
    static const std::vector<TForm*>& Existing();

    platform::backend::NativeForm& Window() const {
        return static_cast<platform::backend::NativeForm&>(Native());
    }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int value) { SetWidth(value); }
    void SetClientHeight(int value) { SetHeight(value); }
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    const TFont& Font() const { return font_; }
    void SetFontName(const std::string& name);
    void SetFontHeight(int height);
    void SetFontColor(TColor color);
    void SetFontCharset(TFontCharset charset);

    // The screen density and the text height of "0" at which the layout was made.
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    void SetDesignTextHeight(int value) { designTextHeight_ = value; }

    void SetWindowState(TWindowState state) { windowState_ = state; }

    // Shows the window in its window state; the first control in Tab order takes the focus.
    void Show();
    void Hide();
    // A close request: always granted. Closing the application's main window ends the
    // application; any other window is hidden.
    void Close();

    void Loaded() override;
    // Scales the stored layout when this screen's text height of "0" differs from the one the
    // layout was made at.
    void ScaleForScreen();

    // Paints the window's colour where no picture covers `area`, then the graphic controls.
    void PaintWindow(platform::Canvas& canvas, const platform::Rect& area);

    // The control that a wheel turn over the window goes to, or null when none takes it.
    TWinControl* WheelTarget() const;
    // The control that Tab (Shift+Tab when `backwards`) moves the focus to from `from`, one of
    // the window's controls or null for the window itself; null when no other control takes it.
    TWinControl* NextInTabOrder(const TWinControl* from, bool backwards) const;

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    void VisibleChanged() override;
    void OnPaint(platform::Canvas& canvas, const platform::Rect& area) override {
        PaintWindow(canvas, area);
    }
    platform::Rect OnOverdrawnArea(const platform::Rect& area) override {
        return OverdrawnPart(area);
    }
    void OnCloseRequested() override { Close(); }
    platform::backend::NativeControl* OnWheelTarget() override;
    platform::backend::NativeControl* OnTabFrom(const platform::backend::NativeControl* from,
                                                bool backwards) override;
    std::vector<const platform::backend::DescribedGraphic*> OnDescribedGraphics() override;

private:
    void ApplyFont();
    // The focus goes to the first windowed control in Tab order that takes it.
    void SelectFirst();

    std::string caption_;
    TColor color_ = clBtnFace;
    TFont font_;
    int pixelsPerInch_ = 96;
    int designTextHeight_ = 13;
    TWindowState windowState_ = TWindowState::wsNormal;
};
