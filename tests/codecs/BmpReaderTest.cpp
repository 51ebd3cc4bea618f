/*
 * Tests ReadBmp and SizeWithinLimits on bitmaps that fixtures::MakeBmp builds in memory. Accepted
 * files go through Decode, and ExpectPattern works out the wanted colours from the same Pattern
 * function that painted the file. The rejecting tests hand over oversized or damaged files and
 * expect EInvalidGraphic. The decoded rows point into the file's bytes, so a file has to stay
 * alive until its last pixel is read.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "platform/codecs/BmpReader.h"
#include "platform/codecs/DecodedImage.h"
#include "platform/core/Exceptions.h"

namespace {

using fixtures::ByteVector;
using platform::codecs::ReadBmp;

// Every pixel distinct and every channel in use, so a swapped channel or row shows.
std::uint32_t Pattern(int x, int y) {
    // At (2, 1) this gives red 83, green 57 and blue 35. Red outgrows its byte from x = 7 on
    // (283), but the comparison still holds: MakeBmp stores the low 24 bits only, and
    // ExpectPattern sets the whole top byte.
    return std::uint32_t(40 * x + 3) << 16 | std::uint32_t(50 * y + 7) << 8 |
           std::uint32_t(x * 11 + y * 13);
}

// The rows found in a file, read back as 0xFFRRGGBB; valid while the file is.
struct Rows {
    // Has to stay the first member: Decode supplies only this one, and the two below take their
    // values from it through their initialisers.
    platform::codecs::BmpRows rows;
    int width = rows.width;
    int height = rows.height;

    std::uint32_t Pixel(int x, int y) const {
        // A bottom-up file holds its top row last, so the stride has to be negative there. With 5
        // x 3 pixels, rows of 16 bytes start at 54, 70 and 86: the top is at 86, and y = 1 reads
        // from 70.
        const std::uint8_t* p = rows.top + y * rows.stride + x * 3;
        return 0xFF000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
};

Rows Decode(const ByteVector& file) {
    return {ReadBmp(file)};
}

// A wrong size ends this function at once, before the loop could read outside the rows found; the
// calling test itself carries on.
void ExpectPattern(const Rows& image, int width, int height) {
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(image.Pixel(x, y), 0xFF000000u | Pattern(x, y)) << x << "," << y;
        }
    }
}

TEST(BmpReader, FindsBottomUpRowsOfAnOddWidth) {
    // 5 pixels make 15 bytes a row, so every row carries one fill byte.
    ExpectPattern(Decode(fixtures::MakeBmp(5, 3, Pattern)), 5, 3);
}

TEST(BmpReader, FindsTopDownRowsOfANegativeHeight) {
    ExpectPattern(Decode(fixtures::MakeBmp(5, 3, Pattern, {.topDown = true})), 5, 3);
}

TEST(BmpReader, IgnoresWhateverTheFillBytesHold) {
    // Widths 1 to 8 leave 0 to 3 fill bytes a row, after rows of fewer or more than 4 pixels.
    for (int width = 1; width <= 8; ++width) {
        const ByteVector zeros =
            fixtures::MakeBmp(width, 4, Pattern, {.fill = [](std::size_t) { return 0; }});
        const ByteVector junk = fixtures::MakeBmp(
            width, 4, Pattern,
            {.fill = [](std::size_t n) { return static_cast<std::uint8_t>(0xFF - n * 29); }});
        // A row has width % 4 fill bytes, so at widths 4 and 8 the two files are identical. At the
        // other widths the first fill byte already differs: 0 against 0xFF.
        if (width % 4 != 0) {
            ASSERT_NE(zeros, junk) << "the fixture must differ in its fill bytes";
        }
        ExpectPattern(Decode(junk), width, 4);
        ExpectPattern(Decode(zeros), width, 4);
    }
}

TEST(BmpReader, ReadsPixelsFromTheStoredOffsetAfterALargerHeader) {
    // A 108-byte information header and a gap before the pixels, as other writers make them.
    ByteVector file = fixtures::MakeBmp(3, 2, Pattern);
    // Copied out first, because insert must not be given a range of the vector it changes. The
    // pixels then start at 14 + 108 + 6 = 128, and two rows of 12 bytes end the file at 152.
    const ByteVector pixels(file.begin() + fixtures::bmp::kHeadersSize, file.end());
    file.resize(14 + 108 + 6);
    file.insert(file.end(), pixels.begin(), pixels.end());
    fixtures::PutU32(file, fixtures::bmp::kInfoSize, 108);
    fixtures::PutU32(file, fixtures::bmp::kPixelOffset, 14 + 108 + 6);
    ExpectPattern(Decode(file), 3, 2);
}

TEST(BmpReader, AcceptsTheLargestSizeWithinTheLimits) {
    // A single row puts the width at its limit with a file of only 49,206 bytes. The colour is x
    // itself, so the last pixel holds 16383.
    const ByteVector file = fixtures::MakeBmp(16384, 1, [](int x, int) { return x; });
    const Rows image = Decode(file);
    EXPECT_EQ(image.width, 16384);
    EXPECT_EQ(image.Pixel(16383, 0), 0xFF000000u | 16383);
}

TEST(BmpReader, RejectsASideBeyondTheLimitEvenWithAllItsPixelsPresent) {
    // Both shapes have just 16,385 pixels, far below the pixel limit, which leaves the side as the
    // reason to refuse them.
    for (const auto& [width, height] : {std::pair{16385, 1}, std::pair{1, 16385}}) {
        const ByteVector file = fixtures::MakeBmp(width, height, Pattern);
        EXPECT_THROW(ReadBmp(file), EInvalidGraphic) << width << " x " << height;
    }
}

TEST(BmpReader, LimitsTheSideAndThePixelCount) {
    using platform::codecs::SizeWithinLimits;
    // 16384 x 4096 is 67,108,864 pixels and still passes; one more row of the same width does not,
    // although both sides are allowed.
    EXPECT_TRUE(SizeWithinLimits(1, 1));
    EXPECT_TRUE(SizeWithinLimits(16384, 4096));
    EXPECT_FALSE(SizeWithinLimits(16384, 4097));
    EXPECT_FALSE(SizeWithinLimits(0, 5));
    EXPECT_FALSE(SizeWithinLimits(5, -1));
    EXPECT_FALSE(SizeWithinLimits(16385, 1));
}

// One way to spoil a valid file: the edit is applied in place to a fresh 5 x 3 bitmap of 102
// bytes.
struct Malformed {
    const char* what;
    std::function<void(ByteVector&)> damage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Malformed; without it a failing case would be printed as raw bytes.
void PrintTo(const Malformed& m, std::ostream* os) {
    *os << m.what;
}

class BmpReaderRejects : public testing::TestWithParam<Malformed> {};

TEST_P(BmpReaderRejects, WithTheBitmapError) {
    ByteVector file = fixtures::MakeBmp(5, 3, Pattern);
    GetParam().damage(file);
    try {
        ReadBmp(file);
        FAIL() << "no error for " << GetParam().what;
    } catch (const EInvalidGraphic& e) {
        // Every fault in the table has to give this same text; an exception of another type leaves
        // the handler and fails the test too.
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
}

using namespace fixtures::bmp;
using fixtures::PutU16;
using fixtures::PutU32;

// Several cases sit exactly on an edge. An offset of 55 makes the 48 pixel bytes end at 103, one
// past the 102-byte file, and the height 0x80000000 is the one negative value whose negation does
// not fit an int. Negative sizes are stored in two's complement, so -5 becomes 0xFFFFFFFB.
INSTANTIATE_TEST_SUITE_P(
    Table, BmpReaderRejects,
    testing::Values(
        Malformed{"an empty file", [](ByteVector& f) { f.clear(); }},
        Malformed{"a file cut inside its headers", [](ByteVector& f) { f.resize(40); }},
        Malformed{"a file cut inside its pixels", [](ByteVector& f) { f.pop_back(); }},
        Malformed{"no BM signature", [](ByteVector& f) { f[0] = 'M', f[1] = 'B'; }},
        Malformed{"planes 0", [](ByteVector& f) { PutU16(f, kPlanes, 0); }},
        Malformed{"planes 2", [](ByteVector& f) { PutU16(f, kPlanes, 2); }},
        Malformed{"8 bits per pixel", [](ByteVector& f) { PutU16(f, kBitsPerPixel, 8); }},
        Malformed{"32 bits per pixel", [](ByteVector& f) { PutU16(f, kBitsPerPixel, 32); }},
        Malformed{"run-length compression", [](ByteVector& f) { PutU32(f, kCompression, 1); }},
        Malformed{"bit-field compression", [](ByteVector& f) { PutU32(f, kCompression, 3); }},
        Malformed{"width 0", [](ByteVector& f) { PutU32(f, kWidth, 0); }},
        Malformed{"height 0", [](ByteVector& f) { PutU32(f, kHeight, 0); }},
        Malformed{"a negative width", [](ByteVector& f) { PutU32(f, kWidth, -5); }},
        Malformed{"width beyond the limit", [](ByteVector& f) { PutU32(f, kWidth, 16385); }},
        Malformed{"height beyond the limit", [](ByteVector& f) { PutU32(f, kHeight, 16385); }},
        Malformed{"a top-down height beyond the limit",
                  [](ByteVector& f) { PutU32(f, kHeight, -16385); }},
        Malformed{"the lowest height", [](ByteVector& f) { PutU32(f, kHeight, 0x80000000u); }},
        Malformed{"more pixels than the limit",
                  [](ByteVector& f) { PutU32(f, kWidth, 16384), PutU32(f, kHeight, 4097); }},
        Malformed{"pixel rows larger than 4 GB",
                  [](ByteVector& f) { PutU32(f, kWidth, 16384), PutU32(f, kHeight, 0xFFFF); }},
        Malformed{"the core header's size", [](ByteVector& f) { PutU32(f, kInfoSize, 12); }},
        Malformed{"a header size beyond the file",
                  [](ByteVector& f) { PutU32(f, kInfoSize, 0xFFFFFFF0u); }},
        Malformed{"a pixel offset beyond the file",
                  [](ByteVector& f) { PutU32(f, kPixelOffset, 0xFFFFFFFFu); }},
        Malformed{"a pixel offset just past the file",
                  [](ByteVector& f) { PutU32(f, kPixelOffset, std::uint32_t(f.size() + 1)); }},
        Malformed{"a pixel offset inside the headers",
                  [](ByteVector& f) { PutU32(f, kPixelOffset, 10); }},
        Malformed{"pixel rows reaching past the file",
                  [](ByteVector& f) { PutU32(f, kPixelOffset, kHeadersSize + 1); }}));

}  // namespace
