/*
 * Checks how ParsePictureRecord splits a record into type name and file image. Damage after the
 * name is returned as a RecordDamage value with the name still filled in, while a record too short
 * for its name raises EReadError. MakeRecord builds the well-formed record of the first test; the
 * others spell out their bytes.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "platform/codecs/PictureRecord.h"
#include "platform/core/Exceptions.h"

namespace {

using fixtures::ByteVector;
using platform::codecs::ParsePictureRecord;
using platform::codecs::RecordDamage;

TEST(PictureRecord, SplitsTypeNameAndFileImage) {
    const ByteVector file = {1, 2, 3, 4, 5};
    const ByteVector record = fixtures::MakeRecord("TBitmap", file);
    ASSERT_EQ(record.size(), 1 + 7 + 4 + file.size());
    const auto parts = ParsePictureRecord(record);
    EXPECT_EQ(parts.typeName, "TBitmap");
    EXPECT_EQ(parts.damage, RecordDamage::None);
    EXPECT_EQ(ByteVector(parts.file.begin(), parts.file.end()), file);
    // The header takes 1 + 7 + 4 = 12 bytes. The result points into the record, which therefore
    // has to outlive it.
    EXPECT_EQ(parts.file.data(), record.data() + 12) << "the file image is not copied";
}

// A record and what parsing it must report; for a damaged one the expected file size is 0, so no
// partial image is handed out.
struct Framing {
    const char* what;
    ByteVector record;
    RecordDamage damage;
    const char* typeName;
    std::size_t fileSize;
};

void PrintTo(const Framing& f, std::ostream* os) {
    *os << f.what;
}

class PictureRecordFraming : public testing::TestWithParam<Framing> {};

TEST_P(PictureRecordFraming, IsReported) {
    const auto parts = ParsePictureRecord(GetParam().record);
    EXPECT_EQ(parts.damage, GetParam().damage);
    EXPECT_EQ(parts.typeName, GetParam().typeName);
    EXPECT_EQ(parts.file.size(), GetParam().fileSize);
}

// Lengths are stored low byte first. A length of 3 with 2 bytes left is Truncated, while a length
// of 1 with 2 bytes left is LengthMismatch. With 0xFFFFFFFF, adding the 8 bytes before the image
// in 32 bits would wrap to 7 and seem to fit the 9-byte record.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureRecordFraming,
    testing::Values(
        Framing{
            "an empty file image", {3, 'T', 'a', 'b', 0, 0, 0, 0}, RecordDamage::None, "Tab", 0},
        Framing{"an empty type name", {0, 2, 0, 0, 0, 7, 8}, RecordDamage::None, "", 2},
        Framing{"no length field", {3, 'T', 'a', 'b'}, RecordDamage::Truncated, "Tab", 0},
        Framing{"a cut length field", {3, 'T', 'a', 'b', 1, 0}, RecordDamage::Truncated, "Tab", 0},
        Framing{"a file image shorter than its length",
                {3, 'T', 'a', 'b', 3, 0, 0, 0, 1, 2},
                RecordDamage::Truncated,
                "Tab",
                0},
        Framing{"a length of 4 GB - 1",
                {3, 'T', 'a', 'b', 0xFF, 0xFF, 0xFF, 0xFF, 1},
                RecordDamage::Truncated,
                "Tab",
                0},
        Framing{"bytes after the file image",
                {3, 'T', 'a', 'b', 1, 0, 0, 0, 1, 2},
                RecordDamage::LengthMismatch,
                "Tab",
                0}));

TEST(PictureRecord, WithoutItsTypeNameIsAReadError) {
    // The first record lacks even the length byte; the second announces 7 characters and holds 3.
    for (const ByteVector& record : {ByteVector{}, ByteVector{7, 'T', 'B', 'i'}}) {
        try {
            ParsePictureRecord(record);
            FAIL() << "no error for a record of " << record.size() << " bytes";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Picture record is damaged");
        }
    }
}

}  // namespace
