/*
 * Draws small generated bitmaps and JPEG fixtures onto a larger canvas and compares the canvas
 * with what each source pixel should have left there. A bitmap takes its key colour from the
 * bottom-left pixel and builds its mask in the first transparent drawing, not when transparency is
 * switched on, so the tests check the mask before and after Draw. A JPEG is decoded at its first
 * drawing and ignores transparency. The last test follows a damaged JPEG whose header still reads
 * but whose decoding fails.
 */
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "tests/codecs/Fixtures.h"
#include "platform/codecs/JpegReader.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Picture.h"

namespace {

using fixtures::ByteVector;

// The 9 by 7 picture drawn at (5, 3) ends before column 14 and row 10, which leaves background on
// all four sides to show any stray pixel.
constexpr int kCanvasWidth = 24;
constexpr int kCanvasHeight = 20;
constexpr int kX0 = 5;
constexpr int kY0 = 3;

// An inner-disk picture in small: the key colour along the border and at one inner pixel, and
// beside it the colours that differ from the key by one step in one channel.
class DiskPicture {
public:
    static constexpr int kWidth = 9;
    static constexpr int kHeight = 7;

    explicit DiskPicture(std::uint32_t key) : key_(key) {}

    // Gives the colour at a position counted from the top left. The order of the checks matters:
    // the odd corner comes before the border, and the border before the inner pixels.
    std::uint32_t operator()(int x, int y) const {
        if (x == 0 && y == 0)
            return 0x00FF7F ^ key_;  // the first row's first pixel is no key
        if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1)
            return key_;
        if (x == 4 && y == 3)
            return key_;
        // Columns 1 to 3 of row 2 hold the near keys for red, green and blue. A mask that compared
        // colours loosely would drop them.
        if (y == 2 && x <= 3)
            return nearKey(x - 1);
        // Over the inner pixels no channel overflows into the next, and blue stays 0x50. None of
        // the keys in the table has that blue, so these pixels can't match the key by accident.
        return 0x103050u + std::uint32_t(x) * 0x0A0000u + std::uint32_t(y) * 0x000B00u;
    }

    std::uint32_t key() const { return key_; }

private:
    // The key with one channel moved by one step, towards the middle of its range.
    std::uint32_t nearKey(int channel) const {
        // Channel 0 is red at shift 16, 1 is green at 8 and 2 is blue at 0. With key 0xFF0000 the
        // results are 0xFE0000, 0xFF0100 and 0xFF0001.
        const int shift = 16 - 8 * channel;
        const std::uint32_t value = (key_ >> shift) & 0xFF;
        // A full channel steps down, since adding one would carry out of its eight bits.
        const std::uint32_t moved = value == 0xFF ? 0xFE : value + 1;
        return (key_ & ~(0xFFu << shift)) | moved << shift;
    }

    std::uint32_t key_;
};

TBitmap LoadBitmap(const ByteVector& file) {
    TBitmap bitmap;
    bitmap.LoadFromBytes(file);
    return bitmap;
}

struct TransparentCase {
    std::uint32_t key;
    bool topDown;
};

// GoogleTest calls this to describe a failing parameter, which makes the key readable in hex.
void PrintTo(const TransparentCase& c, std::ostream* os) {
    *os << std::hex << "key " << c.key << (c.topDown ? ", top-down" : ", bottom-up");
}

class TransparentBitmap : public testing::TestWithParam<TransparentCase> {};

TEST_P(TransparentBitmap, LeavesOutExactlyTheBottomLeftPixelsColour) {
    const DiskPicture disk(GetParam().key);
    // In a top-down file the first stored row is the top one, whose first pixel is not the key. A
    // key taken from the first stored pixel instead of the bottom-left one would fail there.
    TBitmap bitmap = LoadBitmap(fixtures::MakeBmp(DiskPicture::kWidth, DiskPicture::kHeight, disk,
                                                  {.topDown = GetParam().topDown}));
    bitmap.SetTransparent(true);
    EXPECT_FALSE(bitmap.HasMask());

    platform::ImageCanvas canvas = fixtures::MakeCanvas(kCanvasWidth, kCanvasHeight);
    bitmap.Draw(canvas, kX0, kY0);
    ASSERT_TRUE(bitmap.HasMask());
    EXPECT_EQ(bitmap.TransparentColor(), disk.key());
    fixtures::ExpectCanvas(canvas, kX0, kY0, DiskPicture::kWidth, DiskPicture::kHeight,
                           [&](int x, int y) -> std::optional<std::uint32_t> {
                               // An empty result marks a pixel the drawing must leave as
                               // background. Besides the border this covers the single inner key
                               // pixel, so the match goes by colour and not by position.
                               if (disk(x, y) == disk.key())
                                   return std::nullopt;
                               return disk(x, y);
                           });

    // The colours stay readable, the key pixels included.
    for (int y = 0; y < DiskPicture::kHeight; ++y) {
        for (int x = 0; x < DiskPicture::kWidth; ++x) {
            EXPECT_EQ(bitmap.Pixel(x, y), disk(x, y)) << x << "," << y;
        }
    }
}

// The keys put channels at 0x00, at 0xFF and in between, so both directions of the near-key step
// are used, and the file rows run both ways.
INSTANTIATE_TEST_SUITE_P(
    Table, TransparentBitmap,
    testing::Values(TransparentCase{0xFF0000, false}, TransparentCase{0xFF0000, true},
                    TransparentCase{0x00FF00, false}, TransparentCase{0x000000, true},
                    TransparentCase{0xFFFFFF, false}, TransparentCase{0x123456, false}));

TEST(TransparentBitmap, KeepsItsMaskForLaterDrawings) {
    const DiskPicture disk(0xFF0000);
    TBitmap bitmap = LoadBitmap(fixtures::MakeBmp(DiskPicture::kWidth, DiskPicture::kHeight, disk));
    bitmap.SetTransparent(true);
    platform::ImageCanvas first = fixtures::MakeCanvas(kCanvasWidth, kCanvasHeight);
    // Copied before anything is drawn, so both drawings start from the same background.
    platform::ImageCanvas second = first;
    bitmap.Draw(first, kX0, kY0);
    bitmap.Draw(second, kX0, kY0);
    EXPECT_TRUE(bitmap.HasMask());
    EXPECT_EQ(first.Pixels(), second.Pixels());
}

TEST(OpaqueBitmap, DrawsEveryPixelBeforeAndAfterTheMaskIsBuilt) {
    const DiskPicture disk(0xFF0000);
    TBitmap bitmap = LoadBitmap(fixtures::MakeBmp(DiskPicture::kWidth, DiskPicture::kHeight, disk));
    const fixtures::Expectation whole = [&](int x, int y) { return disk(x, y); };
    // The same bitmap serves both rounds, and the round without a mask must come first because the
    // mask stays once it is built.
    for (const bool maskBuilt : {false, true}) {
        if (maskBuilt) {
            bitmap.SetTransparent(true);
            // One pixel of canvas is enough, since the mask is built for the whole bitmap whatever
            // part of it is visible.
            platform::ImageCanvas scratch(1, 1);
            bitmap.Draw(scratch, 0, 0);
            bitmap.SetTransparent(false);
        }
        platform::ImageCanvas canvas = fixtures::MakeCanvas(kCanvasWidth, kCanvasHeight);
        bitmap.Draw(canvas, kX0, kY0);
        // Switching transparency off keeps the mask but must stop it from being used.
        EXPECT_EQ(bitmap.HasMask(), maskBuilt);
        SCOPED_TRACE(maskBuilt ? "after the mask" : "before the mask");
        fixtures::ExpectCanvas(canvas, kX0, kY0, DiskPicture::kWidth, DiskPicture::kHeight, whole);
    }
}

TEST(EmptyPictures, DrawNothing) {
    platform::ImageCanvas canvas = fixtures::MakeCanvas(kCanvasWidth, kCanvasHeight);
    const platform::ImageCanvas before = canvas;
    TBitmap bitmap;
    // Transparency is on to show that a bitmap without pixels has no bottom-left pixel to look up
    // and builds no mask.
    bitmap.SetTransparent(true);
    TJPEGImage jpeg;
    bitmap.Draw(canvas, 0, 0);
    jpeg.Draw(canvas, 0, 0);
    EXPECT_EQ(canvas.Pixels(), before.Pixels());
    EXPECT_FALSE(bitmap.HasMask());
}

TEST(JpegDrawing, DrawsTheWholePictureWithTransparentOn) {
    const ByteVector file = fixtures::ReadFile(fixtures::DataFile("flat.jpg"));
    const auto decoded = platform::codecs::DecodeJpeg(file);
    const std::uint32_t bottomLeft = decoded.Pixel(0, decoded.height - 1);
    // Counts how much would go missing if the JPEG were keyed like a bitmap. With only a few such
    // pixels the test would prove little.
    int likeBottomLeft = 0;
    for (int y = 0; y < decoded.height; ++y) {
        for (int x = 0; x < decoded.width; ++x)
            likeBottomLeft += decoded.Pixel(x, y) == bottomLeft;
    }
    ASSERT_GT(likeBottomLeft, 100) << "the fixture must repeat its bottom-left colour";

    TJPEGImage jpeg;
    jpeg.LoadFromBytes(file);
    jpeg.SetTransparent(true);
    EXPECT_FALSE(jpeg.IsDecoded());
    platform::ImageCanvas canvas = fixtures::MakeCanvas(decoded.width + 8, decoded.height + 5);
    jpeg.Draw(canvas, kX0, kY0);
    EXPECT_TRUE(jpeg.IsDecoded());
    // The decoded pixels are cut to their 24 colour bits before they are compared with the canvas.
    fixtures::ExpectCanvas(canvas, kX0, kY0, decoded.width, decoded.height,
                           [&](int x, int y) { return decoded.Pixel(x, y) & 0xFFFFFF; });
    EXPECT_EQ(jpeg.Pixel(0, decoded.height - 1), bottomLeft & 0xFFFFFF);
}

TEST(JpegDrawing, RaisesCorruptDataAtTheFirstDrawingOnly) {
    ByteVector file = fixtures::ReadFile(fixtures::DataFile("mixed.jpg"));
    file.at(fixtures::FindMarker(file, 0xDB) + 3) = 0x02;  // an undefined quantisation table
    TPicture picture;
    picture.ReadData(fixtures::MakeRecord("TJPEGImage", file));
    auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
    ASSERT_NE(jpeg, nullptr);
    // The size comes from the header, so reading the record succeeds and the damaged table stays
    // unnoticed until the picture is decoded.
    EXPECT_EQ(jpeg->Width(), 45);

    const std::string error = FormatText("JPEG error #%d", JERR_NO_QUANT_TABLE);
    platform::ImageCanvas canvas = fixtures::MakeCanvas(kCanvasWidth, kCanvasHeight);
    const platform::ImageCanvas before = canvas;
    try {
        jpeg->Draw(canvas, 0, 0);
        FAIL() << "the first drawing raised nothing";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), error);
    }
    // A later paint must not raise again, or each error box would bring the next.
    EXPECT_NO_THROW(jpeg->Draw(canvas, 0, 0));
    EXPECT_EQ(canvas.Pixels(), before.Pixels());
    EXPECT_FALSE(jpeg->IsDecoded());
    // Drawing stays quiet after the first failure, but an explicit Decode must still report the
    // same error to its caller.
    try {
        jpeg->Decode();
        FAIL() << "Decode raised nothing";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), error);
    }
}

}  // namespace
