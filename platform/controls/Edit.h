#pragma once

#include <string>

#include "platform/controls/Control.h"

class QLineEdit;

// A single-line edit box with a sunken frame. The user may type into it freely (no length limit);
// when the keyboard brings the focus its whole text is selected, and the selection is not shown
// while it has no focus. Its height follows its font.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);

    const std::string& Text() const;
    // Replaces the whole text; writing the text the box already shows does nothing.
    void SetText(const std::string& text);

    // Sets the font from the window's; the height becomes the font's text height plus the frame.
    void SetFontFrom(const class TFont& font);

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    void AdjustSize(int& width, int& height) const override;

private:
    QLineEdit* edit_ = nullptr;
    std::string text_;
    int fontHeight_ = 13;
};
