#include "platform/qt/QtEdit.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/qt/QtNativeControl.h"

namespace platform::qt {
namespace {

class NativeLineEdit : public QtNativeControl<backend::NativeEdit, QLineEdit> {
public:
    explicit NativeLineEdit(backend::EditEvents& events) : QtNativeControl(new QLineEdit) {
        QLineEdit* edit = Typed();
        edit->setFrame(true);
        // The selection stays, but is drawn as plain text while the box has no focus.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
        edit->setPalette(palette);
        // Every change of the text (typing, but also what assistive technology writes).
        QObject::connect(edit, &QLineEdit::textChanged, edit, [&events](const QString& text) {
            events.TextChanged(text.toStdString());
        });
    }

    // From the neutral box, which already holds the text: no report back to it.
    void SetText(std::string_view utf8) override {
        const QSignalBlocker quiet(Typed());
        Typed()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }
    void SetMaxLength(int characters) override { Typed()->setMaxLength(characters); }
};

}  // namespace

std::unique_ptr<backend::NativeEdit> MakeNativeEdit(backend::EditEvents& events) {
    return std::make_unique<NativeLineEdit>(events);
}

}  // namespace platform::qt
