#pragma once

#include <QAccessible>
#include <QSlider>
#include <QString>

namespace platform::qt {

// A slider whose value has words for assistive technology: a screen reader speaks them at every
// move in place of the bare position, and once when the slider gets the focus.
//
// Qt describes a slider by its number alone. From Qt 6.8 the words are the object's "valuetext"
// attribute, which screen readers take as the value's text (as a page's aria-valuetext reaches
// them), and the value's change has them read it. Qt 6.4 exports no object attributes, and the
// change event it sends for a description or a name carries the object instead of the new text,
// so a reader drops it. There the words are the description, read with the number on the focus,
// and a move is told by new text of the slider's one child, the announcer, in place of the value's
// change (see QtSliderAccessible.cpp).
class SpokenSlider : public QSlider {
public:
    SpokenSlider();
    ~SpokenSlider() override;

    const QString& ValueText() const { return valueText_; }
    void SetValueText(const QString& words);

    // Sets the value, telling assistive technology of the change in the way that has its words
    // said once.
    void MoveTo(int value);
    bool Moving() const { return moving_; }
    QAccessibleInterface* Announcer();

private:
    QString valueText_;
    bool moving_ = false;
    QAccessible::Id announcer_ = 0;
};

}  // namespace platform::qt
