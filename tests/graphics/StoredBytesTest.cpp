// A picture reads the program's own bytes in place and copies any others; only the program's own
// pages are ever given back to the system.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/codecs/Fixtures.h"
#include "platform/core/Resources.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageCanvas.h"
#include "platform/graphics/JpegImage.h"

namespace {

using fixtures::ByteVector;

// For the 5 by 3 pictures made here the value fits in 24 bits and differs at every pixel, so a
// swapped row or column shows: (4, 2) gives 0x102030 * 5 + 2 = 0x50A0F2.
std::uint32_t Pattern(int x, int y) {
    return 0x102030u * static_cast<std::uint32_t>(x + 1) + static_cast<std::uint32_t>(y);
}

// Tells reading in place from reading a copy: a row pointer within the file's own range means that
// no copy was made. The end is exclusive.
bool Inside(const ByteVector& bytes, const std::uint8_t* p) {
    return p >= bytes.data() && p < bytes.data() + bytes.size();
}

TEST(StoredBytes, ABitmapOfTheProgramsOwnBytesDrawsFromThemInPlace) {
    // Both objects are static so that the registered bytes keep one address until the program
    // ends. The registration is built second and therefore destroyed first.
    static const ByteVector file = fixtures::MakeBmp(5, 3, Pattern);
    static const platform::ResourceRegistration registration("STORED_BYTES_TEST", file.data(),
                                                             file.size());
    // The in-place check below depends on this, so the test stops here if the bytes are not
    // recognised.
    ASSERT_TRUE(platform::LastsForTheProgram(file));
    TBitmap bitmap;
    bitmap.LoadFromBytes(file);
    EXPECT_TRUE(Inside(file, bitmap.Rows().top));
    EXPECT_EQ(bitmap.Pixel(4, 2), Pattern(4, 2));
}

TEST(StoredBytes, ABitmapOfOtherBytesKeepsACopyThatOutlivesThem) {
    TBitmap bitmap;
    {
        ByteVector file = fixtures::MakeBmp(5, 3, Pattern);
        EXPECT_FALSE(platform::LastsForTheProgram(file));
        bitmap.LoadFromBytes(file);
        EXPECT_FALSE(Inside(file, bitmap.Rows().top));
        // Wiped while still allocated, so a bitmap that went on reading these bytes would draw
        // zeros instead of the pattern.
        std::memset(file.data(), 0, file.size());
    }
    platform::ImageCanvas canvas(5, 3);
    bitmap.Draw(canvas, 0, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(canvas.Pixel(x, y), Pattern(x, y)) << x << "," << y;
    }
}

TEST(StoredBytes, AFailedLoadLeavesTheBitmapAsItWas) {
    TBitmap bitmap;
    bitmap.LoadFromBytes(fixtures::MakeBmp(5, 3, Pattern));
    // Four bytes are too few for a BMP file header, so the load must throw. The size and pixel
    // checked afterwards are those of the first load.
    EXPECT_ANY_THROW(bitmap.LoadFromBytes(ByteVector{'B', 'M', 0, 0}));
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Pixel(4, 2), Pattern(4, 2));
}

// Records what it is asked to give back.
class RecordingSource : public platform::ResourceSource {
public:
    std::optional<std::span<const std::uint8_t>> Find(std::string_view) override {
        return std::nullopt;
    }
    // Keeps the spans, not the bytes, so the address checked at the end is the very one passed in.
    void ReleasePages(std::span<const std::uint8_t> bytes) override { released.push_back(bytes); }
    std::vector<std::span<const std::uint8_t>> released;
};

TEST(StoredBytes, OnlyTheProgramsOwnPagesAreGivenBack) {
    static const ByteVector own(3 * 4096, 0x5A);
    static const platform::ResourceRegistration registration("STORED_BYTES_PAGES", own.data(),
                                                             own.size());
    const ByteVector other(3 * 4096, 0x5A);
    RecordingSource source;
    platform::ResourceSource* const previous = platform::SetResourceSource(&source);
    { const platform::ReleasePagesAfterUse release(other); }
    {
        // The range starts and ends off a page boundary. The source is expected to get its start
        // as given, at own.data() + 100, not rounded to a page.
        const platform::ReleasePagesAfterUse release(
            std::span<const std::uint8_t>(own).subspan(100, 5000));
    }
    // Restored before the assertions, since a failed ASSERT returns at once and would leave the
    // global pointer on a local object.
    platform::SetResourceSource(previous);
    ASSERT_EQ(source.released.size(), 1u);
    EXPECT_EQ(source.released[0].data(), own.data() + 100);
}

TEST(StoredBytes, AJpegOfOtherBytesDecodesFromItsCopy) {
    TJPEGImage jpeg;
    {
        ByteVector file = fixtures::ReadFile(fixtures::DataFile("mixed.jpg"));
        jpeg.LoadFromBytes(file);
        std::memset(file.data(), 0, file.size());
    }
    // The pixels are decoded only now, after the caller's bytes were zeroed and freed, so this
    // succeeds only from a copy.
    EXPECT_NO_THROW(jpeg.Decode());
    EXPECT_TRUE(jpeg.IsDecoded());
}

}  // namespace
