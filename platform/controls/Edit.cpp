#include "platform/controls/Edit.h"

#include <QLineEdit>
#include <limits>

#include "platform/application/Guard.h"
#include "platform/controls/Font.h"

namespace {
// The frame and margins above and below the text of a single-line box.
constexpr int kFrameHeight = 8;
}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    edit_ = new QLineEdit;
    edit_->setMaxLength(std::numeric_limits<int>::max());
    edit_->setFrame(true);
    // The selection stays, but is drawn as plain text while the box has no focus.
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    edit_->setPalette(palette);
    SetHandle(edit_);
    SetBounds(0, 0, 121, 21);
    // A copy of the text in UTF-8, kept current with every change of the box's text (typing, but
    // also what assistive technology writes), so that rewriting the text the box already shows
    // costs no conversion.
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this](const QString& text) {
        platform::Guarded([&] { text_ = text.toStdString(); });
    });
}

const std::string& TEdit::Text() const {
    return text_;
}

void TEdit::SetText(const std::string& text) {
    if (text_ == text)
        return;
    edit_->setText(QString::fromStdString(text));
    text_ = text;
}

void TEdit::SetFontFrom(const TFont& font) {
    edit_->setFont(font.ToQFont());
    fontHeight_ = font.TextHeight();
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
