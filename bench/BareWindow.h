#pragma once

#include <QLineEdit>
#include <QSlider>
#include <QWidget>

// The bare reference: a window of the program's size with a slider and an edit box where the
// program has them, and nothing else.
struct BareWindow {
    QSlider* slider;
    QLineEdit* box;
};

inline BareWindow MakeBareWindow(QWidget& window) {
    window.resize(528, 582);
    auto* slider = new QSlider(Qt::Horizontal, &window);
    slider->setGeometry(23, 480, 475, 45);
    slider->setRange(1, 49);
    slider->setValue(25);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    auto* box = new QLineEdit(QStringLiteral("1"), &window);
    box->setGeometry(240, 518, 49, 21);
    return {slider, box};
}
