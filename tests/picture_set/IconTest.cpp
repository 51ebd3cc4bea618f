// The program's icons: PNG files of 32-bit RGBA at each size, a disk on a transparent ground.

#include "SetFiles.h"

#include <gtest/gtest.h>
#include <QImage>

namespace pictureset {
namespace {

// The parameter is the icon's side in pixels.
class Icon : public testing::TestWithParam<int> {};

TEST_P(Icon, IsASquareRgbaPngOfItsSize) {
    const int size = GetParam();
    const std::string name = "icon-" + std::to_string(size) + ".png";
    const Bytes file = readPicture(name);
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 of length, 4 of type, 13 of
    // data and 4 of checksum. The fixed offsets read below, up to 25, are then in range.
    ASSERT_GE(file.size(), 33u) << name << " is missing or short";
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_TRUE(std::equal(signature, signature + 8, file.begin()));
    ASSERT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
    EXPECT_EQ(be32(file, 16), static_cast<std::uint32_t>(size));
    EXPECT_EQ(be32(file, 20), static_cast<std::uint32_t>(size));
    EXPECT_EQ(file[24], 8) << "bit depth";
    EXPECT_EQ(file[25], 6) << "colour type: RGB with alpha";
}

TEST_P(Icon, IsADiskOnATransparentGround) {
    const int size = GetParam();
    const QImage icon = QImage(QString::fromStdString(std::string(PICTURES_DIR) + "/icon-" +
                                                      std::to_string(size) + ".png"))
                            .convertToFormat(QImage::Format_ARGB32);
    // A file that is missing or does not decode gives a null image, which has no pixels to read.
    ASSERT_FALSE(icon.isNull());
    ASSERT_EQ(icon.width(), size);
    ASSERT_EQ(icon.height(), size);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
        EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << "corner " << x << "," << y;
    }
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    // Sums alpha as a fraction, so a half-transparent edge pixel counts as half a pixel.
    double coverage = 0.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            coverage += qAlpha(icon.pixel(x, y)) / 255.0;
        }
    }
    // A disk touching all four sides covers pi/4, about 0.785, of its square: some 804 of 1024
    // pixels at size 32. A full square would give 1.0 and fail.
    EXPECT_NEAR(coverage / (size * size), 3.14159265 / 4.0, 0.03) << "not a round disk";
}

INSTANTIATE_TEST_SUITE_P(AllSizes, Icon, testing::Values(32, 48, 64, 128, 256));

}  // namespace
}  // namespace pictureset
