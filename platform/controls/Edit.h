#pragma once

#include <string>

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"
#include "platform/controls/Control.h"

class TFont;

// A single-line edit box with a sunken frame. The user may type into it freely, up to 32,767
// characters (what keeps the window responsive: a paste of megabytes would freeze it); when the
// keyboard brings the focus its whole text is selected, and the selection is not shown while it
// has no focus. Its height follows its font.
class TEdit : public TWinControl, public platform::backend::EditEvents {
public:
    explicit TEdit(TComponent* owner);

    const std::string& Text() const { return text_; }
    // Replaces the whole text; writing the text the box already shows does nothing.
    void SetText(const std::string& text);

    // Sets the font from the window's; the height becomes the font's text height plus the frame.
    void SetFontFrom(const TFont& font);

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    void AdjustSize(int& width, int& height) const override;
    void OnTextChanged(std::string text) override { text_ = std::move(text); }

private:
    platform::backend::NativeEdit& Box() const {
        return static_cast<platform::backend::NativeEdit&>(Native());
    }

    // A copy of the box's text, kept current with every change, so that rewriting the text the
    // box already shows costs nothing.
    std::string text_;
    int fontHeight_ = 13;
};
