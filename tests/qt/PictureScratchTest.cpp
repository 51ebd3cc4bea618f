// A 24-bit bitmap drawn through the kept band lands pixel for pixel where it belongs, whichever
// way up its rows are stored and in whatever order they are read: several bands with a short last
// one, a width that is not a multiple of the 16 pixels converted at a time, runs of key pixels
// long enough to be skipped, and a scaled painter, which takes the whole picture as one band.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/KeyMask.h"
#include "platform/qt/QtPictureScratch.h"

namespace {

constexpr int kWidth = 37;   // two runs of 16 and a tail of 5
constexpr int kHeight = 71;  // bands of 32, 32 and 7
constexpr platform::Rgb kKey = 0xFF0000;
constexpr QRgb kBackground = 0xFF102030;

// The colour of (x, y): a run of 17 key pixels opens every fourth row, and single key pixels are
// scattered over the rest.
platform::Rgb ColourAt(int x, int y) {
    if ((y % 4 == 0 && x < 17) || (x * 7 + y * 3) % 11 == 0)
        return kKey;
    return static_cast<platform::Rgb>((x * 53 + y * 7) & 0xFF) << 16 |
           static_cast<platform::Rgb>((y * 29) & 0xFF) << 8 | static_cast<platform::Rgb>(x * 5);
}

struct StoredRows {
    std::vector<std::uint8_t> bytes;
    platform::PixelView view;
};

// Blue, green, red a pixel; rows padded to four bytes; stored bottom-up as a BMP file keeps them,
// or top-down.
StoredRows MakeRows(bool bottomUp) {
    const std::ptrdiff_t rowBytes = (kWidth * 3 + 3) / 4 * 4;
    StoredRows rows;
    rows.bytes.assign(static_cast<std::size_t>(rowBytes * kHeight), 0xAB);
    for (int y = 0; y < kHeight; ++y) {
        const int stored = bottomUp ? kHeight - 1 - y : y;
        std::uint8_t* row = rows.bytes.data() + stored * rowBytes;
        for (int x = 0; x < kWidth; ++x) {
            const platform::Rgb c = ColourAt(x, y);
            row[x * 3] = c & 0xFF;
            row[x * 3 + 1] = (c >> 8) & 0xFF;
            row[x * 3 + 2] = (c >> 16) & 0xFF;
        }
    }
    const std::uint8_t* top = rows.bytes.data() + (bottomUp ? (kHeight - 1) * rowBytes : 0);
    rows.view = {top, kWidth, kHeight, bottomUp ? -rowBytes : rowBytes,
                 platform::PixelFormat::Bgr24};
    return rows;
}

struct Case {
    const char* name;
    bool bottomUp;
    bool masked;
    int scale;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ScratchDrawing : public ::testing::TestWithParam<Case> {};

TEST_P(ScratchDrawing, PutsEveryPixelInItsPlace) {
    const Case c = GetParam();
    const StoredRows rows = MakeRows(c.bottomUp);
    const platform::KeyMask mask(rows.view, kKey);
    constexpr int kX = 5, kY = 3;
    QImage target((kX + kWidth + 4) * c.scale, (kY + kHeight + 2) * c.scale, QImage::Format_RGB32);
    target.fill(kBackground);
    platform::qt::PictureScratch scratch;
    {
        QPainter painter(&target);
        painter.scale(c.scale, c.scale);
        // Twice: the second drawing reuses the band the first one made.
        scratch.Draw(painter, kX, kY, rows.view, c.masked ? &mask : nullptr);
        scratch.Draw(painter, kX, kY, rows.view, c.masked ? &mask : nullptr);
    }
    int wrong = 0;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const int px = x / c.scale - kX, py = y / c.scale - kY;
            QRgb expected = kBackground;
            if (px >= 0 && py >= 0 && px < kWidth && py < kHeight) {
                const platform::Rgb colour = ColourAt(px, py);
                if (!(c.masked && colour == kKey))
                    expected = 0xFF000000u | colour;
            }
            if (target.pixel(x, y) != expected && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << target.pixel(x, y) << ", not " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScratchDrawing,
                         ::testing::Values(Case{"BottomUpMasked", true, true, 1},
                                           Case{"TopDownMasked", false, true, 1},
                                           Case{"BottomUpOpaque", true, false, 1},
                                           Case{"TopDownOpaque", false, false, 1},
                                           Case{"BottomUpMaskedScaled", true, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
