// At QT_SCALE_FACTOR=2 the window is the same picture at twice the size: every pixel of the
// window colour, the scan and the inner disk becomes a square of 2 × 2 device pixels, the
// pictures are not smoothed, so the key colour is still left out exactly, and the inner disk
// still stands over the printed disk.
#include <QWidget>

#include "tests/support/OpenWindow.h"
#include "tests/support/Reference.h"
#include "tests/support/Widgets.h"

namespace {

// The image at twice its size, each pixel repeated into a 2 × 2 square.
QImage Doubled(const QImage& image) {
    QImage out(image.size() * 2, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, image.pixel(x / 2, y / 2));
    return out;
}

class DoubledWindow : public OpenWindow {
protected:
    void SetUp() override {
        OpenWindow::SetUp();
        ASSERT_EQ(Widget(Form1)->devicePixelRatioF(), 2.0) << "not running at scale 2";
    }
};

TEST_F(DoubledWindow, KeepsTheLayoutAndShowsItAtTwiceTheSize) {
    EXPECT_EQ(Form1->ClientWidth(), 528);
    EXPECT_EQ(Form1->ClientHeight(), 582);
    EXPECT_EQ(Widget(Form1)->size(), QSize(528, 582));
    EXPECT_EQ(QRectOf(Disk(1)->BoundsRect()).topLeft(), QPoint(97, 76));
    const QImage shot = Client();
    EXPECT_EQ(shot.size(), QSize(1056, 1164));
    EXPECT_EQ(shot.devicePixelRatio(), 2.0);
}

class DoubledWindowAtStep : public DoubledWindow, public testing::WithParamInterface<int> {};

TEST_P(DoubledWindowAtStep, ShowsTheCompositeDoubledPixelForPixel) {
    const int position = GetParam();
    Form1->TrackBar1->SetPosition(position);
    const int step = (position - 1) % 24 + 1;
    ASSERT_EQ(VisibleDisks(), std::vector<int>{step});

    const QImage expected = Doubled(reference::Composite(step, {528, 582}, {23, 23}, {97, 76}));
    // Everything above the slider, in device pixels.
    EXPECT_EQ(reference::DifferingPixels(Client(), expected, QRect(0, 0, 1056, 960)), 0)
        << "step " << step;
}

INSTANTIATE_TEST_SUITE_P(Positions, DoubledWindowAtStep, testing::Values(25, 2, 7, 12, 48));

}  // namespace
