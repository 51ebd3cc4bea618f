// The first pictures' work done on a thread of its own: the picture that holds the same bytes gets
// the same pixels, mask or failure as if it had done the work in place, and where no second
// processor or no thread is to be had, nothing is started and each picture works in place.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/codecs/JpegReader.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Resources.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageCanvas.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/KeyMask.h"
#include "platform/graphics/PicturesAhead.h"
#include "tests/codecs/Fixtures.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

using fixtures::ByteVector;

// Each file registered as a resource built into the program, as the program's own pictures are:
// a picture keeps pointing at such bytes, so a result made ahead from them is the picture's.
const ByteVector& GoodJpeg() {
    static const ByteVector bytes = fixtures::ReadFile(fixtures::DataFile("mixed.jpg"));
    static const platform::ResourceRegistration lasting("AHEAD_GOOD_JPEG", bytes.data(),
                                                        bytes.size());
    return bytes;
}
// Its header reads, its pixels cannot be decoded: the window opens and its first paint fails.
const ByteVector& UndecodableJpeg() {
    static const ByteVector bytes =
        fixtures::ReadFile(fixtures::SourceDir() / "tests/e2e/fixtures/undecodable.jpg");
    static const platform::ResourceRegistration lasting("AHEAD_UNDECODABLE_JPEG", bytes.data(),
                                                        bytes.size());
    return bytes;
}
const ByteVector& KeyedBitmap() {
    static const ByteVector bytes = fixtures::MakeBmp(37, 5, [](int x, int y) {
        return (x + y) % 3 == 0 ? 0xFF0000u : 0x102030u * static_cast<std::uint32_t>(x % 7);
    });
    static const platform::ResourceRegistration lasting("AHEAD_KEYED_BMP", bytes.data(),
                                                        bytes.size());
    return bytes;
}

// What decoding in place gives: the pixels, or the error's message.
struct Outcome {
    std::vector<std::uint32_t> pixels;
    std::string error;
};
Outcome InPlace(platform::Bytes file) {
    try {
        const auto image = platform::codecs::DecodeJpeg(file);
        return {{image.pixels.get(), image.pixels.get() + std::size_t(image.width) * image.height},
                {}};
    } catch (const EJPEG& e) {
        return {{}, e.Message()};
    }
}

bool TwoProcessors() {
    return platform::UsableProcessors() >= 2;
}

TEST(PicturesAhead, AJpegDecodedAheadIsHandedOverAsTheDecodeInPlaceGivesIt) {
    if (!TwoProcessors())
        GTEST_SKIP() << "one usable processor: nothing is decoded ahead";
    for (const ByteVector* file : {&GoodJpeg(), &UndecodableJpeg()}) {
        const Outcome expected = InPlace(*file);
        platform::PicturesAhead ahead(*file, {});
        ASSERT_TRUE(ahead.Started());
        // Other bytes of the same content are not the ones decoded ahead.
        const ByteVector other = *file;
        EXPECT_FALSE(platform::PicturesAhead::TakeJpeg(other));
        Outcome handed;
        try {
            const auto image = platform::PicturesAhead::TakeJpeg(*file);
            ASSERT_TRUE(image);
            handed.pixels.assign(image->pixels.get(),
                                 image->pixels.get() + std::size_t(image->width) * image->height);
        } catch (const EJPEG& e) {
            handed.error = e.Message();
        }
        EXPECT_EQ(handed.error, expected.error);
        EXPECT_TRUE(handed.pixels == expected.pixels);
        // Handed over once; after that the picture keeps what it was given.
        EXPECT_FALSE(platform::PicturesAhead::TakeJpeg(*file));
    }
}

// The picture's own rules hold through the hand-over: the failure is raised at its first drawing
// and again at every later decode, and the picture then draws nothing.
TEST(PicturesAhead, AnUndecodableScanFailsAtItsFirstDrawingAsInPlace) {
    const std::string expected = InPlace(UndecodableJpeg()).error;
    ASSERT_FALSE(expected.empty());
    platform::PicturesAhead ahead(UndecodableJpeg(), {});
    TJPEGImage picture;
    picture.LoadFromBytes(UndecodableJpeg());  // the header reads: no failure yet
    platform::ImageCanvas canvas(picture.Width(), picture.Height());
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            picture.Decode();
            ADD_FAILURE() << "no failure at attempt " << attempt;
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.Message(), expected);
        }
    }
    EXPECT_FALSE(picture.DrawsOpaque());
    picture.Draw(canvas, 0, 0);  // draws nothing, raises nothing
}

#if defined(__linux__)
// Pins the calling thread to its first processor while alive.
class OneProcessor {
public:
    OneProcessor() {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof saved_, &saved_); }

private:
    cpu_set_t saved_;
};
#endif

// Where a second thread cannot help or cannot start, nothing is started, and the picture decodes
// and masks in place with the same result.
TEST(PicturesAhead, OneProcessorOrARefusedThreadFallsBackToTheWorkInPlace) {
    struct Condition {
        const char* what;
        std::function<std::shared_ptr<void>()> hold;
    };
    const std::vector<Condition> conditions = {
#if defined(__linux__)
        {"one processor in the affinity mask",
         [] {
             auto pin = std::make_shared<OneProcessor>();
             EXPECT_EQ(platform::UsableProcessors(), 1);
             return std::shared_ptr<void>(pin);
         }},
#endif
        {"a thread the system refuses",
         [] { return std::make_shared<platform::PicturesAhead::ScopedThreadRefusal>(); }},
    };
    const Outcome expected = InPlace(GoodJpeg());
    for (const Condition& condition : conditions) {
        SCOPED_TRACE(condition.what);
        const auto held = condition.hold();
        platform::PicturesAhead ahead(GoodJpeg(), KeyedBitmap());
        EXPECT_FALSE(ahead.Started());
        EXPECT_FALSE(platform::PicturesAhead::TakeJpeg(GoodJpeg()));
        TJPEGImage picture;
        picture.LoadFromBytes(GoodJpeg());
        ASSERT_EQ(std::size_t(picture.Width()) * picture.Height(), expected.pixels.size());
        EXPECT_EQ(picture.Pixel(3, 4),
                  expected.pixels[4 * std::size_t(picture.Width()) + 3] & 0xFFFFFFu);
    }
}

// The mask made ahead is the mask the bitmap would build, and only for the rows and key it was
// made for.
TEST(PicturesAhead, AMaskMadeAheadIsTheMaskBuiltInPlace) {
    if (!TwoProcessors())
        GTEST_SKIP() << "one usable processor: nothing is made ahead";
    TBitmap inPlace;
    inPlace.LoadFromBytes(KeyedBitmap());
    const platform::PixelView rows = inPlace.Rows();
    const platform::Rgb key = rows.At(0, rows.height - 1);
    const platform::KeyMask expected(rows, key);
    {
        platform::PicturesAhead ahead({}, KeyedBitmap());
        ASSERT_TRUE(ahead.Started());
        EXPECT_FALSE(platform::PicturesAhead::TakeMask(rows, key ^ 1));
    }
    platform::PicturesAhead ahead({}, KeyedBitmap());
    const auto mask = platform::PicturesAhead::TakeMask(rows, key);
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->Height(), expected.Height());
    ASSERT_EQ(mask->BytesPerRow(), expected.BytesPerRow());
    EXPECT_EQ(
        std::memcmp(mask->Bits(), expected.Bits(), expected.BytesPerRow() * expected.Height()), 0);
    // A bitmap drawn keyed after the hand-over draws as one that built its own mask.
    platform::PicturesAhead again({}, KeyedBitmap());
    TBitmap keyed;
    keyed.LoadFromBytes(KeyedBitmap());
    keyed.SetTransparent(true);
    inPlace.SetTransparent(true);
    platform::ImageCanvas a = fixtures::MakeCanvas(rows.width, rows.height);
    platform::ImageCanvas b = fixtures::MakeCanvas(rows.width, rows.height);
    keyed.Draw(a, 0, 0);
    inPlace.Draw(b, 0, 0);
    for (int y = 0; y < rows.height; ++y)
        for (int x = 0; x < rows.width; ++x)
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
}

}  // namespace
