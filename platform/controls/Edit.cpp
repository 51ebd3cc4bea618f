/*
 * Keeps a single-line text box whose height follows its font. The native side is made first,
 * because the length limit and the later calls act on it; every change of bounds then passes
 * through AdjustSize, which overrides the height asked for.
 */
#include "platform/controls/Edit.h"

#include "platform/backend/Backend.h"
#include "platform/controls/Font.h"

namespace {
// The frame and margins above and below the text of a single-line box.
constexpr int kFrameHeight = 8;
// The most the user may type or paste.
constexpr int kMaxLength = 32767;
}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    SetNative(platform::backend::CurrentBackend().CreateEdit(*this));
    Box().SetMaxLength(kMaxLength);
    SetBounds(0, 0, 121, 21);
}

void TEdit::SetText(const std::string& text) {
    if (text_ == text)
        return;
    Box().SetText(text);
    text_ = text;
}

void TEdit::SetFontFrom(const TFont& font) {
    Native().SetFont(font.Description());
    fontHeight_ = font.TextHeight();
    // Asks for the same bounds again so that AdjustSize works out the height from the new font: a
    // text height of 13 gives 13 + 8 = 21.
    SetBounds(Left(), Top(), Width(), Height());
}

void TEdit::AdjustSize(int&, int& height) const {
    height = fontHeight_ + kFrameHeight;
}

const platform::ClassInfo& TEdit::StaticClass() {
    using namespace platform;
    static const ClassInfo info{"TEdit",
                                &TWinControl::StaticClass(),
                                {
                                    StringProperty("Text", &TEdit::SetText),
                                }};
    return info;
}
const platform::ClassInfo& TEdit::ClassType() const {
    return StaticClass();
}
