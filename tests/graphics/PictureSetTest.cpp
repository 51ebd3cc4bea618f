/*
 * Wraps each committed picture file in a record, reads it through TPicture and checks the
 * resulting graphic's size, colours and drawing. The bitmaps must have pure red corners, because
 * the bottom-left one becomes the transparent colour, and must draw everything that is not exactly
 * that red. The JPEG must give its size without decoding, match a reference decoder pixel for
 * pixel and be drawn whole. Tests are skipped when their picture, or the reference decoder, is
 * absent.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/codecs/Fixtures.h"
#include "platform/codecs/JpegReader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Picture.h"

// The committed picture set read and drawn by the picture classes, as the window does.
namespace {

using fixtures::ByteVector;

constexpr std::uint32_t kPureRed = 0xFF0000;
constexpr int kMargin = 3;

// The step is padded to two digits, so step 1 gives disk01.bmp.
std::filesystem::path DiskFile(int step) {
    char name[16];
    std::snprintf(name, sizeof name, "disk%02d.bmp", step);
    return fixtures::PicturesDir() / name;
}

std::filesystem::path ScanFile() {
    return fixtures::PicturesDir() / "scan.jpg";
}

// The graphic is reached through the returned picture, so callers keep the picture alive for as
// long as they use the pointer from Graphic().
std::unique_ptr<TPicture> ReadRecord(std::string_view typeName, const std::filesystem::path& path) {
    auto picture = std::make_unique<TPicture>();
    picture->ReadData(fixtures::MakeRecord(typeName, fixtures::ReadFile(path)));
    return picture;
}

class DiskPictures : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies can read the file
        // without checking for it.
        if (!std::filesystem::exists(DiskFile(GetParam()))) {
            GTEST_SKIP() << DiskFile(GetParam()) << " is not committed yet";
        }
    }
};

TEST_P(DiskPictures, HavePureRedCornersAndKeyColour) {
    const auto picture = ReadRecord("TBitmap", DiskFile(GetParam()));
    auto* bitmap = dynamic_cast<TBitmap*>(picture->Graphic());
    ASSERT_NE(bitmap, nullptr);
    const int w = bitmap->Width();
    const int h = bitmap->Height();
    EXPECT_GE(w, 322);
    EXPECT_LE(w, 327);
    EXPECT_GE(h, 322);
    EXPECT_LE(h, 327);
    // Only the bottom-left corner sets the key, but the others must match it or they would show as
    // red specks around the disk.
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
        EXPECT_EQ(bitmap->Pixel(x, y), kPureRed) << "corner " << x << "," << y;
    }

    bitmap->SetTransparent(true);
    // The key colour is asked for after a drawing, as in the window; the canvas itself is of no
    // interest.
    platform::ImageCanvas scratch(1, 1);
    bitmap->Draw(scratch, 0, 0);
    EXPECT_EQ(bitmap->TransparentColor(), kPureRed);
}

TEST_P(DiskPictures, DrawExactlyTheirNonKeyPixelsWithTheReddishRim) {
    const auto picture = ReadRecord("TBitmap", DiskFile(GetParam()));
    auto* bitmap = dynamic_cast<TBitmap*>(picture->Graphic());
    ASSERT_NE(bitmap, nullptr);
    const int w = bitmap->Width();
    const int h = bitmap->Height();
    // The colours as read, before the first drawing changes anything.
    std::vector<std::uint32_t> colours(std::size_t(w) * h);
    int tinted = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = bitmap->Pixel(x, y);
            colours[std::size_t(y) * w + x] = c;
            const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            // Counts pixels whose red leads green and blue by at least 60 each. For example
            // 0xC05050 gives 192 against 80 and counts, while the key passes the same test and has
            // to be excluded by name.
            tinted += c != kPureRed && r - g >= 60 && r - b >= 60;
        }
    }
    EXPECT_GT(tinted, 0) << "the cut has no red-tinted rim";

    bitmap->SetTransparent(true);
    platform::ImageCanvas canvas = fixtures::MakeCanvas(w + 2 * kMargin, h + 2 * kMargin);
    bitmap->Draw(canvas, kMargin, kMargin);
    // Tinted pixels near the key must be drawn unchanged; only an exact match leaves the
    // background showing.
    fixtures::ExpectCanvas(canvas, kMargin, kMargin, w, h,
                           [&](int x, int y) -> std::optional<std::uint32_t> {
                               const std::uint32_t c = colours[std::size_t(y) * w + x];
                               if (c == kPureRed)
                                   return std::nullopt;
                               return c;
                           });
}

// The end of the range is exclusive, so the steps are 1 to 24.
INSTANTIATE_TEST_SUITE_P(Steps, DiskPictures, testing::Range(1, 25));

class ScanPicture : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(ScanFile())) {
            GTEST_SKIP() << ScanFile() << " is not committed yet";
        }
    }
};

TEST_F(ScanPicture, ReadsItsSizeWithoutDecoding) {
    const auto picture = ReadRecord("TJPEGImage", ScanFile());
    auto* jpeg = dynamic_cast<TJPEGImage*>(picture->Graphic());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Width(), 479);
    EXPECT_EQ(jpeg->Height(), 432);
    EXPECT_FALSE(jpeg->IsDecoded());
}

TEST_F(ScanPicture, DecodesLikeDjpegWithTheFloatingPointDct) {
    if (!fixtures::HaveDjpeg())
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    // The floating-point transform is requested explicitly because other DCT methods round
    // differently, and the comparison below allows no difference at all.
    const auto reference = fixtures::RunDjpeg(ScanFile(), "-dct float");
    ASSERT_TRUE(reference.has_value());
    const auto picture = ReadRecord("TJPEGImage", ScanFile());
    auto* jpeg = dynamic_cast<TJPEGImage*>(picture->Graphic());
    ASSERT_NE(jpeg, nullptr);
    // The sizes must agree first, since the loops use the reference's size for both pictures and
    // index its rows by its width.
    ASSERT_EQ(jpeg->Width(), reference->width);
    ASSERT_EQ(jpeg->Height(), reference->height);
    int differences = 0;
    for (int y = 0; y < reference->height; ++y) {
        for (int x = 0; x < reference->width; ++x) {
            differences +=
                jpeg->Pixel(x, y) != reference->pixels[std::size_t(y) * reference->width + x];
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(ScanPicture, IsDrawnWholeWithTransparentOn) {
    const auto picture = ReadRecord("TJPEGImage", ScanFile());
    // Used through the base class, as code that doesn't know the picture's type would, so the JPEG
    // itself has to disregard the transparent setting.
    TGraphic* scan = picture->Graphic();
    ASSERT_NE(scan, nullptr);
    scan->SetTransparent(true);
    // The expected colours come from a separate decoding of the same file, not from the graphic
    // under test.
    const auto decoded = platform::codecs::DecodeJpeg(fixtures::ReadFile(ScanFile()));
    platform::ImageCanvas canvas =
        fixtures::MakeCanvas(decoded.width + 2 * kMargin, decoded.height + 2 * kMargin);
    scan->Draw(canvas, kMargin, kMargin);
    fixtures::ExpectCanvas(canvas, kMargin, kMargin, decoded.width, decoded.height,
                           [&](int x, int y) { return decoded.Pixel(x, y) & 0xFFFFFF; });
}

}  // namespace
