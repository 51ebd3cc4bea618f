// Load scaling: on a screen whose "0" is not 13 pixels high in the window font, the stored layout
// grows or shrinks with it, and the inner disk stays over the printed disk.
#include "tests/support/OpenWindow.h"
#include "tests/support/Reference.h"
#include "tests/support/Widgets.h"

namespace {

class ScaledWindow : public OpenWindow {
protected:
    void SetUp() override {
        TFont::SetTextHeightMeasure([](const TFont&) { return 17; });
        OpenWindow::SetUp();
    }
    void TearDown() override {
        OpenWindow::TearDown();
        TFont::SetTextHeightMeasure({});
    }
};

TEST_F(ScaledWindow, ScalesPlacesAndClientAreaByTheTextHeight) {
    EXPECT_EQ(Form1->ClientWidth(), 690);
    EXPECT_EQ(Form1->ClientHeight(), 761);
    // Pictures keep their own size; only their places scale.
    EXPECT_EQ(QRectOf(Form1->Image25->BoundsRect()), QRect(30, 30, 479, 432));
    EXPECT_EQ(Form1->TrackBar1->Left(), 30);
    EXPECT_EQ(Form1->TrackBar1->Top(), 628);
    EXPECT_EQ(Form1->TrackBar1->Width(), 621);
    EXPECT_EQ(Form1->Edit1->Height(), 17 + 8);
}

TEST_F(ScaledWindow, KeepsTheInnerDiskOverThePrintedDisk) {
    // The disks keep their offset from the scan: (74, 53) from its corner, wherever it stands.
    for (int k = 1; k <= 24; ++k) {
        EXPECT_EQ(Disk(k)->Left(), 30 + 74) << k;
        EXPECT_EQ(Disk(k)->Top(), 30 + 53) << k;
    }
    const QImage expected = reference::Composite(1, {690, 761}, {30, 30}, {104, 83});
    EXPECT_EQ(reference::DifferingPixels(Client(), expected, QRect(0, 0, 690, 620)), 0);
}

}  // namespace
