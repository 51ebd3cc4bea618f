#pragma once

#include <string>

#include "platform/controls/Control.h"
#include "platform/controls/Font.h"

class QPainter;
class QWheelEvent;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// A top-level window. It paints its colour, then the graphic controls it holds in creation order;
// its windowed controls (slider, edit box) lie above them. Its size is its client area: the
// system adds the frame and chooses where it opens. Controls keep their places when it is
// resized; there are never scroll bars, and the window colour fills any extra area.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int value) { SetWidth(value); }
    void SetClientHeight(int value) { SetHeight(value); }
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFontName(const std::string& name);
    void SetFontHeight(int height);
    void SetFontColor(TColor color);
    void SetFontCharset(TFontCharset charset);

    // The screen density and the text height of "0" at which the layout was made.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    int DesignTextHeight() const { return designTextHeight_; }
    void SetDesignTextHeight(int value) { designTextHeight_ = value; }
    void SetOldCreateOrder(bool value) { oldCreateOrder_ = value; }

    TWindowState WindowState() const { return windowState_; }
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

    // Called by the window: paints the area in the window's colour, then the graphic controls.
    void PaintWindow(QPainter& canvas, const QRect& area);
    // A wheel turn over the window goes to the control that has the focus.
    void HandWheelOn(QWheelEvent& event);

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    void BoundsChanged(const QRect& oldBounds) override;
    void VisibleChanged() override;

private:
    void ApplyFont();
    // The focus goes to the first windowed control in Tab order that takes it.
    void SelectFirst();

    std::string caption_;
    TColor color_ = clBtnFace;
    TFont font_;
    int pixelsPerInch_ = 96;
    int designTextHeight_ = 13;
    bool oldCreateOrder_ = false;
    TWindowState windowState_ = TWindowState::wsNormal;
};
