#include "platform/qt/QtSliderAccessible.h"

#include <QAccessibleWidget>
#include <QHash>

namespace platform::qt {
namespace {

constexpr bool kAttributes = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);


// Where the slider's words are said without object attributes: a text of the slider's own, the
// words, held selected, whose every change is announced as new text. A reader presents text that
// appears selected in the object it is reading, as it does for a completion, and reads on from
// that object, so the number the slider's own value change brings is not said with it.
class Announcer : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    explicit Announcer(SpokenSlider& slider) : slider_(slider) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return slider_.window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&slider_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? Words() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        return QRect(slider_.mapToGlobal(QPoint(0, 0)), slider_.size());
    }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !slider_.isVisible();
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }

    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = index == 0 ? static_cast<int>(Words().size()) : 0;
    }
    int selectionCount() const override { return Words().isEmpty() ? 0 : 1; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return static_cast<int>(Words().size()); }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Words().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Words().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        (void)offset;
        return {};
    }

private:
    const QString& Words() const { return slider_.ValueText(); }
    SpokenSlider& slider_;
};

// The slider's accessible object: Qt's own for a slider, with the words as the value's text.
class SpokenSliderAccessible : public QAccessibleWidget,
                               public QAccessibleValueInterface
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    ,
                               public QAccessibleAttributesInterface
#endif
{
public:
    explicit SpokenSliderAccessible(SpokenSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    // Without attributes the announcer is the slider's one child.
    int childCount() const override { return kAttributes ? 0 : 1; }
    QAccessibleInterface* child(int index) const override {
        return !kAttributes && index == 0 ? Slider()->Announcer() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return !kAttributes && child && child == Slider()->Announcer() ? 0 : -1;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // A move the words announce tells of no value change of its own.
        if (type == QAccessible::ValueInterface && Slider()->Moving())
            return nullptr;
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (type == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface*>(this);
#endif
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        const QString& words = Slider()->ValueText();
        if (which == QAccessible::Value)
            return words.isEmpty() ? QString::number(Slider()->value()) : words;
        // Without attributes the words stand as the description, which a reader speaks with
        // the number when the slider gets the focus.
        if (!kAttributes && which == QAccessible::Description && !words.isEmpty())
            return words;
        return QAccessibleWidget::text(which);
    }

    QVariant currentValue() const override { return Slider()->value(); }
    // A value set by assistive technology moves the slider as the user would, so that the
    // program follows.
    void setCurrentValue(const QVariant& value) override {
        Slider()->setSliderPosition(value.toInt());
        Slider()->triggerAction(QAbstractSlider::SliderMove);
    }
    QVariant maximumValue() const override { return Slider()->maximum(); }
    QVariant minimumValue() const override { return Slider()->minimum(); }
    QVariant minimumStepSize() const override { return Slider()->singleStep(); }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override {
        if (Slider()->ValueText().isEmpty())
            return {};
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override {
        if (key != QAccessible::Attribute::Custom || Slider()->ValueText().isEmpty())
            return {};
        return QVariant::fromValue(
            QHash<QString, QString>{{QStringLiteral("valuetext"), Slider()->ValueText()}});
    }
#endif

private:
    SpokenSlider* Slider() const { return static_cast<SpokenSlider*>(widget()); }
};

QAccessibleInterface* SpokenSliderAccessibleFor(const QString&, QObject* object) {
    auto* slider = dynamic_cast<SpokenSlider*>(object);
    return slider ? new SpokenSliderAccessible(slider) : nullptr;
}

}  // namespace

SpokenSlider::SpokenSlider() : QSlider(Qt::Horizontal) {
    // Qt keeps the first object it makes for a widget, so the factory comes before any.
    static const bool installed = [] {
        QAccessible::installFactory(&SpokenSliderAccessibleFor);
        return true;
    }();
    (void)installed;
}

SpokenSlider::~SpokenSlider() {
    if (announcer_)
        QAccessible::deleteAccessibleInterface(announcer_);
}

QAccessibleInterface* SpokenSlider::Announcer() {
    if (!announcer_)
        announcer_ = QAccessible::registerAccessibleInterface(new class Announcer(*this));
    return QAccessible::accessibleInterface(announcer_);
}

void SpokenSlider::MoveTo(int value) {
    // From Qt 6.8 the value's change has the reader read the words afresh; before, the
    // announcer says them, and the change would add the bare number.
    moving_ = !kAttributes && !valueText_.isEmpty();
    setValue(value);
    moving_ = false;
}

void SpokenSlider::SetValueText(const QString& words) {
    if (words == valueText_)
        return;
    valueText_ = words;
    if (kAttributes || !QAccessible::isActive())
        return;
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    // New text alone: the removal of the old, which was selected, would be read as a deletion.
    QAccessibleTextInsertEvent said(Announcer(), 0, words);
    QAccessible::updateAccessibility(&said);
}

}  // namespace platform::qt
