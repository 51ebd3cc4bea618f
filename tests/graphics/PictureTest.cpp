/*
 * Feeds records, each a type name followed by a length and a file image, to TPicture and checks
 * which graphic class results or which error is raised. The type name is looked up first and picks
 * the class; that class then judges the rest of the record and reports damage with its own error
 * type. A failed read must leave the earlier graphic in place. The table at the end alters valid
 * records one fault at a time and sends them all through ExpectError.
 */
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "tests/codecs/Fixtures.h"
#include "platform/codecs/PictureRecord.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Picture.h"

namespace {

using fixtures::ByteVector;
using fixtures::MakeRecord;

// Every pixel has a different colour, so swapped rows or columns would show. Pixel (2, 1) is
// 0x102030 * 3 + 1, that is 0x306091.
ByteVector SmallBmp() {
    return fixtures::MakeBmp(3, 2, [](int x, int y) { return 0x102030u * (x + 1) + y; });
}

ByteVector SmallJpeg() {
    return fixtures::ReadFile(fixtures::DataFile("mixed.jpg"));
}

TEST(Picture, ReadsABitmapRecordIntoATBitmap) {
    TPicture picture;
    picture.ReadData(MakeRecord("TBitmap", SmallBmp()));
    const auto* bitmap = dynamic_cast<TBitmap*>(picture.Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    EXPECT_EQ(bitmap->Pixel(2, 1), 0x102030u * 3 + 1);
}

TEST(Picture, ReadsOnlyTheHeaderOfAJpegRecord) {
    TPicture picture;
    picture.ReadData(MakeRecord("TJPEGImage", SmallJpeg()));
    auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(picture.Width(), 45);
    EXPECT_EQ(picture.Height(), 37);
    EXPECT_FALSE(jpeg->IsDecoded());
}

class UnknownTypeName : public testing::TestWithParam<const char*> {};

// A name that matches no class would leave the control empty and the window would show a wrong
// view, so it is an error that names the type, and the picture keeps what it had.
TEST_P(UnknownTypeName, IsAnErrorNamingTheType) {
    TPicture picture;
    picture.ReadData(MakeRecord("TBitmap", SmallBmp()));
    // The same pointer afterwards proves that the old graphic was kept, not replaced by an equal
    // one.
    const TGraphic* before = picture.Graphic();
    try {
        // The file itself is a valid bitmap, so the name is the only thing that can be refused.
        picture.ReadData(MakeRecord(GetParam(), SmallBmp()));
        ADD_FAILURE() << "no error for the type name '" << GetParam() << "'";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), std::string("Unknown picture type ") + GetParam());
    }
    EXPECT_EQ(picture.Graphic(), before);
}

// Names are matched exactly, case included.
INSTANTIATE_TEST_SUITE_P(Table, UnknownTypeName,
                         testing::Values("TMetafile", "TIcon", "tbitmap", "TBitmap ", "TJPEG", ""));

TEST(Picture, KeepsItsPictureWhenAReadFails) {
    TPicture picture;
    picture.ReadData(MakeRecord("TBitmap", SmallBmp()));
    const TGraphic* before = picture.Graphic();
    // The type name is known here and the file stops after its signature, so the failure comes
    // from the bitmap reader and not from the lookup.
    EXPECT_THROW(picture.ReadData(MakeRecord("TBitmap", {'B', 'M'})), EInvalidGraphic);
    EXPECT_EQ(picture.Graphic(), before);
}

// Stands in for a graphic class defined outside the library and records the bytes it is given.
class RecordingGraphic : public TGraphic {
public:
    // Static because ReadData creates the object through the factory, and the test has no instance
    // to ask beforehand.
    static inline ByteVector lastFile;
    // The bytes are copied, so they can be compared after the read whatever becomes of the
    // caller's buffer.
    void LoadFromBytes(platform::Bytes file) override { lastFile.assign(file.begin(), file.end()); }
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    void Draw(platform::Canvas&, int, int) override {}
};

// Registration is a static call made before the read; from then on the name is found like the
// built-in ones. The three bytes are no picture format, which shows that they reach the class
// uninterpreted.
TEST(Picture, HandsTheFileImageToARegisteredClass) {
    TPicture::RegisterGraphicClass("TRecordingGraphic",
                                   [] { return std::make_unique<RecordingGraphic>(); });
    TPicture picture;
    const ByteVector file = {9, 8, 7};
    picture.ReadData(MakeRecord("TRecordingGraphic", file));
    EXPECT_NE(dynamic_cast<RecordingGraphic*>(picture.Graphic()), nullptr);
    EXPECT_EQ(RecordingGraphic::lastFile, file);

    // A class without an error of its own reports a damaged record as a read error.
    ByteVector damaged = MakeRecord("TRecordingGraphic", file);
    // The record is now one byte shorter than its length field says.
    damaged.pop_back();
    EXPECT_THROW(picture.ReadData(damaged), EReadError);
}

// The failures of a record read through TPicture, the path the program and the fuzz target take.
enum class Error { ReadError, Bitmap, Jpeg, UnknownType };

// The record is a function, so it is built when its test runs and not while the table is set up;
// some entries read a fixture file. The JPEG code matters only for Error::Jpeg.
struct BadRecord {
    const char* what;
    std::function<ByteVector()> record;
    Error error;
    int jpegCode = 0;
};

void PrintTo(const BadRecord& b, std::ostream* os) {
    *os << b.what;
}

// The full message is compared, so a changed wording in the library has to be changed here too.
std::string Expected(const BadRecord& b) {
    switch (b.error) {
        case Error::ReadError:
            return "Picture record is damaged";
        case Error::Bitmap:
            return "Bitmap image is not valid";
        case Error::Jpeg:
            return FormatText("JPEG error #%d", b.jpegCode);
        case Error::UnknownType:
            return "Unknown picture type TMetafile";
    }
    return "";
}

// Runs the read and checks both message and type. Anything not derived from Exception passes
// through and fails the test as an unexpected exception.
void ExpectError(const BadRecord& bad, const std::function<void()>& read) {
    try {
        read();
        ADD_FAILURE() << "no error for " << bad.what;
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Expected(bad));
        // The catch takes the common base class, so the cast is what proves the concrete type.
        // Bitmap faults and unknown names share EInvalidGraphic and are told apart by the message
        // alone.
        switch (bad.error) {
            case Error::ReadError:
                EXPECT_NE(dynamic_cast<const EReadError*>(&e), nullptr);
                break;
            case Error::Bitmap:
            case Error::UnknownType:
                EXPECT_NE(dynamic_cast<const EInvalidGraphic*>(&e), nullptr);
                break;
            case Error::Jpeg:
                EXPECT_NE(dynamic_cast<const EJPEG*>(&e), nullptr);
                break;
        }
    }
}

class BadPictureRecord : public testing::TestWithParam<BadRecord> {};

TEST_P(BadPictureRecord, RaisesTheNamedTypesError) {
    // Built outside the checked call, so an error while preparing the record can't pass for the
    // expected one.
    const ByteVector record = GetParam().record();
    ExpectError(GetParam(), [&] {
        TPicture picture;
        picture.ReadData(record);
    });
}

// Drops the last n bytes of its own copy. n must not exceed the size, or the unsigned subtraction
// wraps. In a record with an empty file, dropping 2 bytes cuts into the length, and dropping 6
// reaches back into the type name.
ByteVector Cut(ByteVector bytes, std::size_t n) {
    bytes.resize(bytes.size() - n);
    return bytes;
}

ByteVector Extended(ByteVector bytes) {
    bytes.push_back(0);
    return bytes;
}

// Overwrites one header field of a valid bitmap. The width of the write must match the field: a
// 32-bit 2 written to the planes would also zero the bits per pixel behind them, and the case
// would no longer test one fault.
ByteVector BmpWith(std::size_t offset, std::uint32_t value, bool sixteenBits = false) {
    ByteVector file = SmallBmp();
    if (sixteenBits) {
        fixtures::PutU16(file, offset, static_cast<std::uint16_t>(value));
    } else {
        fixtures::PutU32(file, offset, value);
    }
    return MakeRecord("TBitmap", file);
}

using namespace fixtures::bmp;

// The expected error shows how far the read got. Before the type name is complete no class is
// known and the result is a plain read error; after it, the named class reports in its own way. An
// unknown name wins over a cut file, because the lookup comes before the file is read.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPictureRecord,
    testing::Values(
        BadRecord{"an empty record", [] { return ByteVector{}; }, Error::ReadError},
        BadRecord{"a record cut inside its type name",
                  [] { return Cut(MakeRecord("TBitmap", {}), 6); }, Error::ReadError},
        BadRecord{"a bitmap record cut inside its length",
                  [] { return Cut(MakeRecord("TBitmap", {}), 2); }, Error::Bitmap},
        BadRecord{"a bitmap record cut inside its file",
                  [] { return Cut(MakeRecord("TBitmap", SmallBmp()), 1); }, Error::Bitmap},
        BadRecord{"a bitmap record longer than its length",
                  [] { return Extended(MakeRecord("TBitmap", SmallBmp())); }, Error::Bitmap},
        BadRecord{"a bitmap record with an empty file", [] { return MakeRecord("TBitmap", {}); },
                  Error::Bitmap},
        BadRecord{"a JPEG record cut inside its length",
                  [] { return Cut(MakeRecord("TJPEGImage", {}), 1); }, Error::Jpeg, JERR_INPUT_EOF},
        BadRecord{"a JPEG record cut inside its file",
                  [] { return Cut(MakeRecord("TJPEGImage", SmallJpeg()), 100); }, Error::Jpeg,
                  JERR_INPUT_EOF},
        BadRecord{"a JPEG record longer than its length",
                  [] { return Extended(MakeRecord("TJPEGImage", SmallJpeg())); }, Error::Jpeg,
                  JERR_BAD_LENGTH},
        BadRecord{"a JPEG record with an empty file", [] { return MakeRecord("TJPEGImage", {}); },
                  Error::Jpeg, JERR_INPUT_EMPTY},
        BadRecord{"an unknown type's record cut inside its file",
                  [] { return Cut(MakeRecord("TMetafile", SmallBmp()), 1); }, Error::UnknownType},
        // The type name alone chooses the reader, whatever the file's own signature says.
        BadRecord{"a bitmap file named a JPEG", [] { return MakeRecord("TJPEGImage", SmallBmp()); },
                  Error::Jpeg, JERR_NO_SOI},
        BadRecord{"a JPEG file named a bitmap", [] { return MakeRecord("TBitmap", SmallJpeg()); },
                  Error::Bitmap},
        BadRecord{"a bitmap without its signature", [] { return BmpWith(0, 'M' | 'B' << 8, true); },
                  Error::Bitmap},
        BadRecord{"a bitmap of planes 2", [] { return BmpWith(kPlanes, 2, true); }, Error::Bitmap},
        BadRecord{"a bitmap of 16 bits per pixel", [] { return BmpWith(kBitsPerPixel, 16, true); },
                  Error::Bitmap},
        BadRecord{"a compressed bitmap", [] { return BmpWith(kCompression, 1); }, Error::Bitmap},
        BadRecord{"a bitmap of width 0", [] { return BmpWith(kWidth, 0); }, Error::Bitmap},
        BadRecord{"a bitmap of height 0", [] { return BmpWith(kHeight, 0); }, Error::Bitmap},
        BadRecord{"a bitmap beyond the size limit", [] { return BmpWith(kWidth, 20000); },
                  Error::Bitmap},
        BadRecord{"a bitmap whose pixels lie outside the file",
                  [] { return BmpWith(kPixelOffset, 4096); }, Error::Bitmap}));

}  // namespace
